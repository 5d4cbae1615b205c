#pragma once

#include <cstdint>

namespace nuvra {

// Asks for the keyboard's state as it is now, for the polling thread that backs up the key
// watch. Keys sent by programs count, as typed ones do. May be called from any thread.
class KeyStatePoller {
 public:
  virtual ~KeyStatePoller() = default;

  // Whether the key with this Windows virtual-key code is down; false when that cannot be told
  // (a key the keyboard lacks, a lost display).
  virtual bool is_key_down(std::uint32_t virtual_key) = 0;
};

}  // namespace nuvra
