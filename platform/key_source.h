#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

namespace nuvra {

// One press or release of a key, anywhere on the desktop.
struct KeyEvent {
  // The key's Windows virtual-key code (virtual_keys.h); 0 for a key that has none.
  std::uint32_t virtual_key = 0;
  // The platform's own code of the physical key, as KeyTranslator takes it.
  std::uint32_t key_code = 0;
  bool down = false;
  // Sent by a program (this one or any other) instead of typed on a keyboard.
  bool injected = false;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Watches the whole keyboard without taking any key from the application that has the focus: every
// key still reaches it as usual. Auto-repeat may or may not produce repeated presses; callers treat a
// press of a key that is already down as a repeat.
class KeySource {
 public:
  using Handler = std::function<void(const KeyEvent&)>;

  virtual ~KeySource() = default;

  // Starts watching. Returns once the watch is in place (a key pressed after the return is seen), or
  // with the reason why the keyboard cannot be watched. Every event then reaches `handler`, in order,
  // on a thread of the source's own; the handler must return quickly. Call it once; the watch ends
  // when the source is destroyed, after the handler's last call has returned.
  [[nodiscard]] virtual std::expected<void, std::string> start(Handler handler) = 0;
};

}  // namespace nuvra
