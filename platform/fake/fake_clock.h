#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/clock.h"

namespace nuvra::test {

// A clock that moves only when told to. Both times move together: advancing by 1,500 ms adds
// 1,500 ms to the monotonic time and to the wall clock (whose seconds are the whole seconds passed).
//
// Sleeping comes in two kinds, chosen at construction:
// - Advance (the default): sleep_ms moves the clock forward by the requested time and returns at once.
//   A periodic loop or a delayed action then runs to its end on the test's own thread, with the
//   times it would see in real life; sleeps() lists what was asked for.
// - Block: sleep_ms waits until other threads have advanced the clock to its deadline. For tests
//   that must act while a thread is asleep (send a new state before a delayed reset wakes up):
//   wait_for_sleepers tells when the thread has gone to sleep, advance_ms wakes it.
class FakeClock final : public Clock {
 public:
  enum class SleepMode { Advance, Block };

  explicit FakeClock(SleepMode mode = SleepMode::Advance, std::uint64_t start_ms = 0,
                     std::uint64_t unix_seconds = 1'700'000'000);

  std::uint64_t monotonic_ms() const override;
  std::uint64_t unix_seconds() const override;
  void sleep_ms(std::uint64_t duration_ms) override;

  void advance_ms(std::uint64_t duration_ms);
  // Moves the wall clock only, as a user changing the system time would.
  void set_unix_seconds(std::uint64_t unix_seconds);

  // Every duration passed to sleep_ms, in call order.
  std::vector<std::uint64_t> sleeps() const;
  // Block mode: waits (in real time, at most `limit`) until `count` threads are asleep in sleep_ms;
  // false when they were not in time.
  bool wait_for_sleepers(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  void advance_locked(std::uint64_t duration_ms);

  const SleepMode mode_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::uint64_t now_ms_;
  std::uint64_t unix_ms_;
  std::size_t sleepers_ = 0;
  std::vector<std::uint64_t> sleeps_;
};

}  // namespace nuvra::test
