/*
 * Computes window geometry from a monitor's work area, with no state and no window calls. The
 * bar's result is in physical pixels, so its logical size and margins are multiplied by the scale;
 * the hub's is in logical pixels, so the work area is divided by it.
 */
#include "platform/window_placement.h"

#include <algorithm>
#include <cmath>

namespace nuvra {
namespace {

constexpr double hub_width = 920;
constexpr double hub_height = 617;
constexpr double hub_min_width = 720;
constexpr double hub_min_height = 480;
// Room left for the panel or task bar that the work area may not account for.
constexpr double hub_height_allowance = 40;

int truncated(double value) { return static_cast<int>(std::trunc(value)); }

// 90 % of the room, but within [smallest, room].
double fitted_side(double full, double room, double smallest) {
  if (room >= full) return full;
  // With room 504 and smallest 480, 90 % is 453.6, so the result is 480.
  return std::min(std::max(room * 0.9, smallest), room);
}

}  // namespace

PhysicalRect overlay_bar_placement(const MonitorArea& monitor, LogicalSize size, OverlayCorner corner) {
  const double s = monitor.scale;
  // std::round rounds halves away from zero.
  const int width = static_cast<int>(std::round(size.width * s));
  const int height = static_cast<int>(std::round(size.height * s));
  const int right_margin = truncated(24 * s);
  // At scale 1.5 and height 1560, 2 % is 31.2, within 12 to 36, and becomes 31.
  const int vertical_margin = truncated(std::min(24 * s, std::max(8 * s, 0.02 * monitor.height)));
  const int x = monitor.x + monitor.width - width - right_margin;
  int y = corner == OverlayCorner::TopRight ? monitor.y + vertical_margin
                                            : monitor.y + monitor.height - height - vertical_margin;
  // The upper bound is raised to monitor.y because std::clamp is undefined when it lies below the
  // lower one.
  y = std::clamp(y, monitor.y, std::max(monitor.y, monitor.y + monitor.height - height));
  return {x, y, width, height};
}

HubWindowSize hub_window_size(const std::optional<MonitorArea>& primary) {
  if (!primary) return {{hub_width, hub_height}, {hub_min_width, hub_min_height}};
  const double room_width = primary->width / primary->scale;
  const double room_height = std::max(primary->height / primary->scale - hub_height_allowance, 1.0);
  const LogicalSize minimum{std::min(room_width, hub_min_width), std::min(room_height, hub_min_height)};
  return {{fitted_side(hub_width, room_width, minimum.width),
           fitted_side(hub_height, room_height, minimum.height)},
          minimum};
}

}  // namespace nuvra
