#pragma once

#include <optional>

#include "core/records/settings.h"
#include "platform/window_shell.h"

namespace nuvra {

// A monitor's work area (the screen less the panels) in physical pixels, and its scale factor:
// physical pixels per logical pixel, positive.
struct MonitorArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double scale = 1.0;
};

// A window's position and size in physical pixels.
struct PhysicalRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PhysicalRect&, const PhysicalRect&) = default;
};

// Where the bar of `size` logical pixels sits on `monitor`: 24 logical pixels from the work area's
// right edge, and at its top or bottom by `corner` with a vertical margin of 2 % of the work area's
// height, kept between 8 and 24 logical pixels. A bar higher than the work area keeps its top on the
// work area's top; its left edge is never moved back onto the work area.
PhysicalRect overlay_bar_placement(const MonitorArea& monitor, LogicalSize size, OverlayCorner corner);

// The hub's first size and the smallest size the user may give it, in logical pixels.
struct HubWindowSize {
  LogicalSize size;
  LogicalSize minimum;
  friend bool operator==(const HubWindowSize&, const HubWindowSize&) = default;
};

// 920 by 617 (at least 720 by 480) where the primary monitor's work area, less 40 logical pixels of
// height, holds it; on a smaller one 90 % of that area, but never below the smallest size nor beyond
// the area. Without a primary monitor, the full size.
HubWindowSize hub_window_size(const std::optional<MonitorArea>& primary);

}  // namespace nuvra
