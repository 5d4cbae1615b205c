#include "platform/linux/x11_display.h"

// Xlibint.h for XESetWireToError: the one way to mute errors on one connection without replacing the
// process-wide error handler, which the toolkit owns.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include <cstdlib>

namespace nuvra::x11 {
namespace {

Bool ignore_error(Display*, XErrorEvent*, xError*) { return False; }

}  // namespace

void ignore_protocol_errors(_XDisplay* display) {
  // Every error code, the core protocol's and the extensions' alike.
  for (int code = 0; code < 256; ++code) XESetWireToError(display, code, ignore_error);
}

void DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

std::expected<DisplayHandle, std::string> open_display() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    return std::unexpected(std::string("cannot open the X display \"") + (name != nullptr ? name : "") +
                           "\"");
  }
  ignore_protocol_errors(display);
  return DisplayHandle(display);
}

}  // namespace nuvra::x11
