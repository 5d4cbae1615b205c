#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/icon_pixels.h"

namespace nuvra {

inline constexpr int window_icon_size = 32;
inline constexpr std::size_t window_icon_bytes = window_icon_size * window_icon_size * 4;

// The application's default window icon, which windows without an icon of their own show and the tray
// shows: 32 rows of 32 pixels, top row first, each red, green, blue and alpha (straight alpha). A dark
// rounded square with a pale mint disc a little below its middle, from whose top two short strokes
// rise apart like antennae. Drawn at build time (draw/draw_window_icon.cpp) and kept uncompressed in the
// program.
std::span<const std::uint8_t, window_icon_bytes> default_window_icon_rgba();

inline IconPixels default_window_icon() {
  return {window_icon_size, window_icon_size, default_window_icon_rgba()};
}

}  // namespace nuvra
