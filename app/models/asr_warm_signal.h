#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace nuvra {

// Set once the first speech-model load has ended, whatever its outcome; never reset. The start-up
// warm-up of the clean-up worker waits for it so that the two warm-ups do not compete for the
// processors.
class AsrWarmSignal {
 public:
  void mark_asr_warmed() { warmed_.store(true); }
  bool warmed() const { return warmed_.load(); }

  // Waits until the signal is set or `limit_ms` have passed on `clock`; answers whether it was set.
  // The wait is made of short sleeps on the clock, so a mark releases the waiter within one step and
  // a test clock runs the whole wait at once.
  bool wait_for_warmed(Clock& clock, std::uint64_t limit_ms) const;

  static constexpr std::uint64_t poll_step_ms = 20;

 private:
  std::atomic<bool> warmed_{false};
};

}  // namespace nuvra
