// The X11 key-state poll, key translation and synthetic keys.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdio>
#include <mutex>

#include "core/runtime/log_line.h"
#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_display.h"
#include "platform/linux/x11_key_names.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

[[nodiscard]] std::expected<void, std::string> require_xkb(Display* display) {
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, nullptr, nullptr, nullptr, &major, &minor)) {
    return std::unexpected(std::string("the X server has no XKB extension"));
  }
  return {};
}

// Nothing else reads these connections' events: taking them in keeps them from piling up and lets
// Xlib learn of a changed keyboard map (the user switching layouts) before the next look-up.
void follow_keyboard_map_changes(Display* display) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
  }
}

class X11KeyStatePoller final : public KeyStatePoller {
 public:
  explicit X11KeyStatePoller(x11::DisplayHandle display) : display_(std::move(display)) {}

  bool is_key_down(std::uint32_t virtual_key) override {
    // The generic Shift, Ctrl and Alt are down when either side is.
    switch (virtual_key) {
      case virtual_key::Shift:
        return is_key_down(virtual_key::LeftShift) || is_key_down(virtual_key::RightShift);
      case virtual_key::Control:
        return is_key_down(virtual_key::LeftControl) || is_key_down(virtual_key::RightControl);
      case virtual_key::Alt: return is_key_down(virtual_key::LeftAlt) || is_key_down(virtual_key::RightAlt);
      default: break;
    }
    const std::uint32_t keysym = x11::keysym_for_virtual_key(virtual_key);
    if (keysym == 0) return false;
    std::lock_guard lock(mutex_);
    follow_keyboard_map_changes(display_.get());
    const KeyCode keycode = XKeysymToKeycode(display_.get(), keysym);
    if (keycode == 0) return false;
    std::array<char, 32> keys{};
    XQueryKeymap(display_.get(), keys.data());
    return (static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8) & 1) != 0;
  }

 private:
  std::mutex mutex_;
  x11::DisplayHandle display_;
};

class X11KeyTranslator final : public KeyTranslator {
 public:
  explicit X11KeyTranslator(x11::DisplayHandle display) : display_(std::move(display)) {}

  std::optional<char32_t> character_for_key(std::uint32_t key_code) override {
    if (key_code > 255) return std::nullopt;
    KeySym keysym = NoSymbol;
    {
      std::lock_guard lock(mutex_);
      follow_keyboard_map_changes(display_.get());
      XkbStateRec state{};
      const unsigned int group =
          XkbGetState(display_.get(), XkbUseCoreKbd, &state) == Success ? state.group : 0;
      // With no modifier, in the group in use. A key that the layouts after the first leave out
      // (space, Enter, the digits in many) types its character from the group that XKB falls back
      // to, which XkbLookupKeySym works out as the server does.
      unsigned int modifiers_left = 0;
      if (!XkbLookupKeySym(display_.get(), static_cast<KeyCode>(key_code), XkbBuildCoreState(0, group),
                           &modifiers_left, &keysym)) {
        keysym = NoSymbol;
      }
    }
    // Dead keys wait for the next key and type nothing themselves; Delete types no character on
    // the desktop the engine was made for either.
    if (keysym == NoSymbol || (keysym >= XK_dead_grave && keysym <= XK_dead_greek) || keysym == XK_Delete) {
      return std::nullopt;
    }
    const std::uint32_t character = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    if (character == 0) return std::nullopt;
    return static_cast<char32_t>(character);
  }

 private:
  std::mutex mutex_;
  x11::DisplayHandle display_;
};

class X11SyntheticInput final : public SyntheticInput {
 public:
  explicit X11SyntheticInput(x11::DisplayHandle display) : display_(std::move(display)) {}

  void send_keys(std::span<const SyntheticKey> keys) override {
    std::lock_guard lock(mutex_);
    Display* display = display_.get();
    follow_keyboard_map_changes(display);
    for (const SyntheticKey& key : keys) {
      const std::uint32_t keysym = x11::keysym_for_virtual_key(key.virtual_key);
      const KeyCode keycode = keysym != 0 ? XKeysymToKeycode(display, keysym) : 0;
      if (keycode == 0) {
        write_log_line(stderr, "[kovi:win] synthetic key " + std::to_string(key.virtual_key) +
                                   " has no key in the keyboard layout; skipped");
        continue;
      }
      XTestFakeKeyEvent(display, keycode, key.down ? True : False, CurrentTime);
    }
    // Round trip: the keys are in the server's queue before the caller opens or closes its window
    // of ignored key changes.
    XSync(display, False);
  }

 private:
  std::mutex mutex_;
  x11::DisplayHandle display_;
};

}  // namespace

std::expected<std::unique_ptr<KeyStatePoller>, std::string> open_x11_key_state_poller() {
  auto display = x11::open_display();
  if (!display) return std::unexpected(display.error());
  return std::make_unique<X11KeyStatePoller>(std::move(*display));
}

std::expected<std::unique_ptr<KeyTranslator>, std::string> open_x11_key_translator() {
  auto display = x11::open_display();
  if (!display) return std::unexpected(display.error());
  if (auto xkb = require_xkb(display->get()); !xkb) return std::unexpected(xkb.error());
  x11::ignore_protocol_errors(display->get());
  return std::make_unique<X11KeyTranslator>(std::move(*display));
}

std::expected<std::unique_ptr<SyntheticInput>, std::string> open_x11_synthetic_input() {
  auto display = x11::open_display();
  if (!display) return std::unexpected(display.error());
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display->get(), &event_base, &error_base, &major, &minor)) {
    return std::unexpected(std::string("the X server has no XTEST extension"));
  }
  x11::ignore_protocol_errors(display->get());
  return std::make_unique<X11SyntheticInput>(std::move(*display));
}

}  // namespace nuvra
