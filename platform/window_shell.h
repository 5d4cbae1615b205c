#pragma once

#include <optional>

#include "core/records/settings.h"

namespace nuvra {

// A size in logical pixels: physical pixels divided by the monitor's scale factor.
struct LogicalSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

// The program's two windows as the commands and the settings changes drive them: the hub ("main")
// and the bar ("kovi_bar"). Each call is a request that the shell carries out on the main thread's
// loop, so any thread may make one; a request about a window that does not exist does nothing and
// a request that fails is dropped: no caller has anything to do about it.
class WindowShell {
 public:
  virtual ~WindowShell() = default;

  // Shows the hub and gives it the keyboard focus.
  virtual void show_main_window() = 0;
  // Draws the hub's title bar dark or light.
  virtual void apply_hub_title_bar_theme(bool dark) = 0;

  virtual bool has_overlay_bar() = 0;
  // The work area of the monitor the bar is placed on; none when no monitor can be found.
  virtual std::optional<LogicalSize> overlay_work_area() = 0;
  // Gives the bar that size and places it again at the corner of the work area.
  virtual void place_overlay_bar(LogicalSize size, OverlayCorner corner) = 0;
  // Places the bar again at `corner`, keeping the size it was last given.
  virtual void replace_overlay_bar(OverlayCorner corner) = 0;
  // Lets the bar take the keyboard focus, giving it the focus at once, or stops it from taking any.
  virtual void set_bar_focusable(bool focusable) = 0;
};

}  // namespace nuvra
