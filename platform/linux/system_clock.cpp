/*
 * Measures intervals on the steady clock, which changes to the system time do not disturb, and
 * reads the date from the system clock.
 */
#include "platform/linux/system_clock.h"

#include <thread>

namespace nuvra {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

std::uint64_t SystemClock::monotonic_ms() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  // Truncates to whole milliseconds: 1.9996 s gives 1999.
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::uint64_t SystemClock::unix_seconds() const {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // A system clock set before 1970 gives a negative count, which would wrap to a huge unsigned
  // number; it becomes 0 instead.
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

void SystemClock::sleep_ms(std::uint64_t duration_ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(duration_ms));
}

}  // namespace nuvra
