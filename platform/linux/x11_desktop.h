#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/foreground_app.h"
#include "platform/key_source.h"
#include "platform/key_state_poller.h"
#include "platform/key_translator.h"
#include "platform/synthetic_input.h"

namespace nuvra {

// The X11 implementations of the keyboard, clipboard and foreground-application interfaces. Each
// object has a connection to the X server of its own (DISPLAY), so none waits on another or on the
// toolkit's main loop. An error names what is missing (no display, an X extension the server lacks).

// XInput 2.2 raw key events on the root window: every key, also while another client grabs the
// keyboard; keys sent through XTEST (by any program) are marked injected.
[[nodiscard]] std::expected<std::unique_ptr<KeySource>, std::string> open_x11_key_source();
// The keyboard's state from XQueryKeymap.
[[nodiscard]] std::expected<std::unique_ptr<KeyStatePoller>, std::string> open_x11_key_state_poller();
// Characters at the first shift level of the keyboard group in use (XKB).
[[nodiscard]] std::expected<std::unique_ptr<KeyTranslator>, std::string> open_x11_key_translator();
// Keys sent through XTEST.
[[nodiscard]] std::expected<std::unique_ptr<SyntheticInput>, std::string> open_x11_synthetic_input();
// Bounds on one read of the clipboard: another program hands its content over at its own pace and in
// as many pieces as it likes, so a read stops (TooLarge, TimedOut) once the bytes or the time pass
// these, whatever the program still sends.
struct ClipboardReadLimits {
  std::size_t max_bytes = 64 * 1024 * 1024;
  std::chrono::milliseconds max_duration{10'000};
};

// The CLIPBOARD selection, served by a thread of the object's own; changes are counted through
// XFixes selection notifications.
[[nodiscard]] std::expected<std::unique_ptr<Clipboard>, std::string> open_x11_clipboard(
    ClipboardReadLimits read_limits = {});
// _NET_ACTIVE_WINDOW and _NET_WM_PID, named from /proc.
[[nodiscard]] std::expected<std::unique_ptr<ForegroundApp>, std::string> open_x11_foreground_app();

}  // namespace nuvra
