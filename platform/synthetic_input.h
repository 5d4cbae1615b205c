#pragma once

#include <cstdint>
#include <span>

namespace nuvra {

struct SyntheticKey {
  std::uint32_t virtual_key = 0;  // Windows virtual-key code (virtual_keys.h)
  bool down = false;

  friend bool operator==(const SyntheticKey&, const SyntheticKey&) = default;
};

// Sends keys to the application that has the focus as if they were typed. Other key watchers see
// them as injected (KeyEvent::injected). May be called from any thread.
class SyntheticInput {
 public:
  virtual ~SyntheticInput() = default;

  // Sends the keys in order, in one go. Keys that cannot be delivered (no display, a key the layout
  // lacks) are dropped without a report, as the callers have no way to act on it.
  virtual void send_keys(std::span<const SyntheticKey> keys) = 0;
};

}  // namespace nuvra
