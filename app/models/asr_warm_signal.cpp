/*
 * Polls an atomic flag against a monotonic deadline: with a limit of 50 and exact sleeps it naps
 * 20, 20 and 10 ms, and a limit of 0 tests the flag once.
 */
#include "app/models/asr_warm_signal.h"

#include <algorithm>

#include "core/time/elapsed_time.h"

namespace nuvra {

bool AsrWarmSignal::wait_for_warmed(Clock& clock, std::uint64_t limit_ms) const {
  const std::uint64_t start = clock.monotonic_ms();
  while (!warmed()) {
    const std::uint64_t now = clock.monotonic_ms();
    const std::uint64_t waited = elapsed_ms(now, start);
    if (waited >= limit_ms) return false;
    clock.sleep_ms(std::min(poll_step_ms, limit_ms - waited));
  }
  return true;
}

}  // namespace nuvra
