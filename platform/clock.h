#pragma once

#include <cstdint>

namespace nuvra {

// The one source of time for everything that waits or stamps: tests hand in a fake and never wait
// on real time. Every member may be called from any thread.
class Clock {
 public:
  virtual ~Clock() = default;

  // Whole milliseconds since the clock's start instant (the program's start for the real clock); it
  // never goes backwards.
  virtual std::uint64_t monotonic_ms() const = 0;
  // Wall-clock time in Unix seconds, for stored times; 0 for a system clock set before 1970.
  virtual std::uint64_t unix_seconds() const = 0;
  // Returns after at least `duration_ms` of monotonic time has passed.
  virtual void sleep_ms(std::uint64_t duration_ms) = 0;
};

}  // namespace nuvra
