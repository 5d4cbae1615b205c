#pragma once

#include <expected>
#include <memory>
#include <string>

struct _XDisplay;  // Xlib's Display, kept out of the headers that the rest of the program sees

namespace nuvra::x11 {

struct DisplayCloser {
  void operator()(_XDisplay* display) const;
};
using DisplayHandle = std::unique_ptr<_XDisplay, DisplayCloser>;

// A connection of its own to the X server named by DISPLAY. A protocol error on it (a window that
// another program destroyed while we talked to it) is ignored instead of ending the process, which
// is what Xlib does by default; errors on other connections, such as the toolkit's, still reach the
// handler that was installed before.
std::expected<DisplayHandle, std::string> open_display();

}  // namespace nuvra::x11
