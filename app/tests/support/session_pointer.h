#pragma once

// GoogleTest and the program's headers before Xlib, whose None and Bool macros would break them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace nuvra::test {

// The session's pointer, moved and pressed through XTEST as a person's mouse would be, and the cursor
// it shows, which tells when a program has taken the pointer over (a region picker shows its cross).
// Its requests go on while another client holds the server grabbed, as a region picker does while the
// region is dragged: a person's hand is not held up by a grab either.
class SessionPointer {
 public:
  SessionPointer() : display_(XOpenDisplay(nullptr)) {
    if (display_ != nullptr) XTestGrabControl(display_, True);
  }
  ~SessionPointer() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  SessionPointer(const SessionPointer&) = delete;
  SessionPointer& operator=(const SessionPointer&) = delete;

  // False without a display or the XFIXES extension.
  bool usable() const {
    int event_base = 0;
    int error_base = 0;
    return display_ != nullptr && XFixesQueryExtension(display_, &event_base, &error_base);
  }

  void move_to(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
  }
  void press() { button(true); }
  void release() { button(false); }
  void click_at(int x, int y) {
    move_to(x, y);
    press();
    release();
  }
  // From one point to the other with the first button held, in a few steps, as a hand drags.
  void drag(int from_x, int from_y, int to_x, int to_y) {
    move_to(from_x, from_y);
    press();
    constexpr int steps = 8;
    for (int step = 1; step <= steps; ++step)
      move_to(from_x + (to_x - from_x) * step / steps, from_y + (to_y - from_y) * step / steps);
    release();
  }

  // The server's number for the cursor shown now; it changes whenever another cursor shows.
  unsigned long cursor_serial() {
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    if (image == nullptr) return 0;
    const unsigned long serial = image->cursor_serial;
    XFree(image);
    return serial;
  }

 private:
  void button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
  }

  Display* display_;
};

}  // namespace nuvra::test
