#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace nuvra {

// The short time around the program's own synthetic keys in which the key poll reports no key
// edges, so that a Ctrl+V sent with Left Ctrl as the push-to-talk key starts no dictation. One
// instance per process, on the clock that every sender of synthetic keys shares. Thread-safe: the
// end is one atomic value and the last writer wins.
class OwnInputWindow {
 public:
  static constexpr std::uint64_t length_ms = 120;

  explicit OwnInputWindow(const Clock& clock);

  // Every sender calls this just before and again just after its keys go out: the window then ends
  // `length_ms` after the later call.
  void extend();
  // Whether the clock still reads before the window's end.
  bool is_open() const;
  // `ignore_keys_until_ms`: the end of the window in the clock's milliseconds, 0 before any extend.
  std::uint64_t ends_at_ms() const;

 private:
  const Clock& clock_;
  std::atomic<std::uint64_t> ignore_keys_until_ms_{0};
};

}  // namespace nuvra
