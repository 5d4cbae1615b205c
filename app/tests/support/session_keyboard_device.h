#pragma once

// GoogleTest and the program's headers before Xlib, whose None and Bool macros would break them.
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>
#include <string_view>

namespace nuvra::test {

// Keys pressed through XTEST on the X server's own keyboard device (under Xvfb "Xvfb keyboard"), not
// through XTEST's device: the program's key watch then sees typed keys, as from a person at the
// keyboard, not keys a program injected (which the watch hands on unseen).
class SessionKeyboardDevice {
 public:
  SessionKeyboardDevice() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
    for (int index = 0; index < count && keyboard_ == nullptr; ++index) {
      if (devices[index].use == XISlaveKeyboard && std::strstr(devices[index].name, "XTEST") == nullptr)
        keyboard_ = XOpenDevice(display_, static_cast<XID>(devices[index].deviceid));
    }
    XIFreeDeviceInfo(devices);
  }
  ~SessionKeyboardDevice() {
    if (keyboard_ != nullptr) XCloseDevice(display_, keyboard_);
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  SessionKeyboardDevice(const SessionKeyboardDevice&) = delete;
  SessionKeyboardDevice& operator=(const SessionKeyboardDevice&) = delete;

  // False without a display or a keyboard device.
  bool usable() const { return keyboard_ != nullptr; }

  void press(KeySym keysym) { send(keysym, true); }
  void release(KeySym keysym) { send(keysym, false); }
  void tap(KeySym keysym) {
    press(keysym);
    release(keysym);
  }
  // Lower-case ASCII letters and blanks, one tap each.
  void type(std::string_view text) {
    for (const char c : text) tap(c == ' ' ? XK_space : static_cast<KeySym>(XK_a + (c - 'a')));
  }

 private:
  void send(KeySym keysym, bool down) {
    XTestFakeDeviceKeyEvent(display_, keyboard_, XKeysymToKeycode(display_, keysym), down ? True : False,
                            nullptr, 0, CurrentTime);
    XSync(display_, False);
  }

  Display* display_;
  XDevice* keyboard_ = nullptr;
};

}  // namespace nuvra::test
