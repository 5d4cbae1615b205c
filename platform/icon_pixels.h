#pragma once

#include <cstdint>
#include <span>

namespace nuvra {

// A picture for the desktop (a window's or the tray's icon): `height` rows of `width` pixels, top row
// first, each red, green, blue and alpha, 8 bits each, alpha straight (not premultiplied).
struct IconPixels {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;  // width * height * 4 bytes

  bool is_whole() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
  }
};

}  // namespace nuvra
