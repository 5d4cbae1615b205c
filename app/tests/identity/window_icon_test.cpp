#include "app/identity/window_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace nuvra {
namespace {

struct IconPixel {
  int column;
  int row;
};

std::array<std::uint8_t, 4> icon_pixel_at(IconPixel at) {
  const auto pixels = default_window_icon_rgba();
  const std::size_t first = (static_cast<std::size_t>(at.row) * window_icon_size + at.column) * 4;
  return {pixels[first], pixels[first + 1], pixels[first + 2], pixels[first + 3]};
}

TEST(DefaultWindowIcon, Is32RowsOf32StraightRgbaPixels) {
  EXPECT_EQ(default_window_icon_rgba().size(), 4096u);
  const IconPixels icon = default_window_icon();
  EXPECT_TRUE(icon.is_whole());
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
}

// Read as rows top to bottom of red, green, blue, alpha: the corners see through, the square is the
// dark slate, the disc below the middle and the antennae's tips at row 5 are mint, and between the
// tips the square shows.
TEST(DefaultWindowIcon, ShowsTheMintDiscAndItsAntennaeOnTheDarkRoundedSquare) {
  constexpr std::array<std::uint8_t, 4> clear{0x11, 0x14, 0x19, 0};
  constexpr std::array<std::uint8_t, 4> slate{0x11, 0x14, 0x19, 255};
  constexpr std::array<std::uint8_t, 4> mint{0xDA, 0xF3, 0xEA, 255};
  struct Case {
    const char* where;
    IconPixel at;
    std::array<std::uint8_t, 4> expected;
  };
  const Case cases[] = {
      {"top left corner", {0, 0}, clear},     {"bottom right corner", {31, 31}, clear},
      {"top edge's middle", {16, 0}, slate},  {"left edge's middle", {0, 16}, slate},
      {"above the antennae", {16, 2}, slate}, {"between the antennae's tips", {16, 6}, slate},
      {"left antenna's tip", {12, 5}, mint},  {"right antenna's tip", {19, 5}, mint},
      {"disc's centre", {16, 19}, mint},      {"disc's left side", {10, 19}, mint},
      {"beside the disc", {6, 19}, slate},    {"below the disc", {16, 28}, slate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(icon_pixel_at(c.at), c.expected) << c.where;
  }
}

}  // namespace
}  // namespace nuvra
