// Draws the default window icon (app/identity/window_icon.h) and writes it as the C++ source that
// defines default_window_icon_rgba(), and as the same pixels raw (for looking at:
// convert -size 32x32 -depth 8 rgba:<raw> icon.png).
//
//   nuvra-draw-window-icon <output .cpp> <output .rgba>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int size = 32;
// Each pixel's coverage is the share of a grid of samples inside the shape: smooth edges without a
// rasteriser.
constexpr int samples = 8;

struct Colour {
  double red, green, blue;
};
constexpr Colour slate{0x11, 0x14, 0x19};  // the dark square, the design's slate900
constexpr Colour mint{0xDA, 0xF3, 0xEA};   // the disc and its antennae

constexpr double corner_radius = 6.0;
// The disc: 14 pixels across, centred horizontally, over rows 12 to 25.
constexpr double disc_x = 16.0, disc_y = 19.0, disc_radius = 7.0;
// The antennae: from the disc's top centre up and apart to row 5, their tips 7 pixels apart.
constexpr double stem_x = 16.0, stem_y = 12.5, tip_y = 5.5, tip_spread = 3.5, stroke_half_width = 0.85;

bool in_rounded_square(double x, double y) {
  const double cx = std::clamp(x, corner_radius, size - corner_radius);
  const double cy = std::clamp(y, corner_radius, size - corner_radius);
  return std::hypot(x - cx, y - cy) <= corner_radius;
}

// Within the stroke's half width of the segment from (x0, y0) to (x1, y1), round ends included.
bool on_stroke(double x, double y, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double along = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (x0 + along * dx), y - (y0 + along * dy)) <= stroke_half_width;
}

bool in_mint(double x, double y) {
  return std::hypot(x - disc_x, y - disc_y) <= disc_radius ||
         on_stroke(x, y, stem_x, stem_y, stem_x - tip_spread, tip_y) ||
         on_stroke(x, y, stem_x, stem_y, stem_x + tip_spread, tip_y);
}

std::array<std::uint8_t, size * size * 4> draw() {
  std::array<std::uint8_t, size * size * 4> pixels{};
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      int square = 0, marked = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const double x = column + (sx + 0.5) / samples;
          const double y = row + (sy + 0.5) / samples;
          if (!in_rounded_square(x, y)) continue;
          ++square;
          if (in_mint(x, y)) ++marked;
        }
      }
      // The mint lies inside the square: its share of the square's samples mixes the colour, and the
      // square's share of all samples is the alpha.
      const double mix = square == 0 ? 0.0 : static_cast<double>(marked) / square;
      const auto channel = [mix](double dark, double light) {
        return static_cast<std::uint8_t>(std::lround(dark + (light - dark) * mix));
      };
      std::uint8_t* pixel = &pixels[(row * size + column) * 4];
      pixel[0] = channel(slate.red, mint.red);
      pixel[1] = channel(slate.green, mint.green);
      pixel[2] = channel(slate.blue, mint.blue);
      pixel[3] = static_cast<std::uint8_t>(std::lround(255.0 * square / (samples * samples)));
    }
  }
  return pixels;
}

bool write_if_changed(const char* path, const std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in && old == bytes) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out << bytes) && static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: nuvra-draw-window-icon <output .cpp> <output .rgba>\n");
    return 2;
  }
  const auto pixels = draw();
  std::ostringstream source;
  source << "// Made by nuvra-draw-window-icon; never edited by hand.\n"
            "#include \"app/identity/window_icon.h\"\n\nnamespace nuvra {\nnamespace {\n\n"
            "constexpr std::uint8_t pixels[window_icon_bytes] = {";
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    source << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(pixels[i]) << ',';
  }
  source << "\n};\n\n}  // namespace\n\nstd::span<const std::uint8_t, window_icon_bytes> "
            "default_window_icon_rgba() {\n  return std::span<const std::uint8_t, "
            "window_icon_bytes>(pixels);\n}\n\n"
            "}  // namespace nuvra\n";
  const std::string raw(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  if (!write_if_changed(argv[1], source.str()) || !write_if_changed(argv[2], raw)) {
    std::fprintf(stderr, "nuvra-draw-window-icon: cannot write its output\n");
    return 1;
  }
  return 0;
}
