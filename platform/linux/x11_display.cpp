#include "x11_display.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <mutex>
#include <set>

namespace nuvra::x11 {
namespace {

std::mutex own_displays_mutex;
std::set<Display*> own_displays;
XErrorHandler previous_handler = nullptr;

int ignore_own_errors(Display* display, XErrorEvent* error) {
  {
    std::lock_guard lock(own_displays_mutex);
    if (own_displays.contains(display)) return 0;
  }
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void DisplayCloser::operator()(_XDisplay* display) const {
  {
    std::lock_guard lock(own_displays_mutex);
    own_displays.erase(display);
  }
  XCloseDisplay(display);
}

std::expected<DisplayHandle, std::string> open_display() {
  static std::once_flag handler_installed;
  std::call_once(handler_installed, [] { previous_handler = XSetErrorHandler(ignore_own_errors); });

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    return std::unexpected(std::string("cannot open the X display \"") + (name != nullptr ? name : "") +
                           "\"");
  }
  std::lock_guard lock(own_displays_mutex);
  own_displays.insert(display);
  return DisplayHandle(display);
}

}  // namespace nuvra::x11
