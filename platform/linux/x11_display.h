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
// is what Xlib's default handler does; the process-wide handler, which the toolkit owns, is never
// replaced, and errors on other connections still reach it.
[[nodiscard]] std::expected<DisplayHandle, std::string> open_display();

// Mutes the errors of the connection again: call it once the extensions the connection uses are set
// up, as setting one up may give its error codes back to the process-wide handler.
void ignore_protocol_errors(_XDisplay* display);

}  // namespace nuvra::x11
