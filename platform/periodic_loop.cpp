#include "platform/periodic_loop.h"

namespace nuvra {

void run_periodic_loop(Clock& clock, std::uint64_t period_ms, const std::function<void(std::uint64_t)>& pass,
                       std::stop_token stop) {
  while (!stop.stop_requested()) {
    clock.sleep_ms(period_ms);
    pass(clock.monotonic_ms());
  }
}

}  // namespace nuvra
