#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace nuvra {

// The real clock: monotonic time counts from the moment the object is created, so the start-up
// routine creates the process's one instance first thing and its start instant is the program's.
class SystemClock final : public Clock {
 public:
  SystemClock();

  std::uint64_t monotonic_ms() const override;
  std::uint64_t unix_seconds() const override;
  void sleep_ms(std::uint64_t duration_ms) override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace nuvra
