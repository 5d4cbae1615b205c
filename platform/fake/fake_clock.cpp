#include "platform/fake/fake_clock.h"

namespace nuvra::test {

FakeClock::FakeClock(SleepMode mode, std::uint64_t start_ms, std::uint64_t unix_seconds)
    : mode_(mode), now_ms_(start_ms), unix_ms_(unix_seconds * 1000) {}

std::uint64_t FakeClock::monotonic_ms() const {
  std::lock_guard lock(mutex_);
  return now_ms_;
}

std::uint64_t FakeClock::unix_seconds() const {
  std::lock_guard lock(mutex_);
  return unix_ms_ / 1000;
}

void FakeClock::sleep_ms(std::uint64_t duration_ms) {
  std::unique_lock lock(mutex_);
  sleeps_.push_back(duration_ms);
  if (mode_ == SleepMode::Advance) {
    advance_locked(duration_ms);
    return;
  }
  const std::uint64_t deadline = now_ms_ + duration_ms;
  ++sleepers_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return now_ms_ >= deadline; });
  --sleepers_;
  changed_.notify_all();
}

void FakeClock::advance_ms(std::uint64_t duration_ms) {
  std::lock_guard lock(mutex_);
  advance_locked(duration_ms);
}

void FakeClock::set_unix_seconds(std::uint64_t unix_seconds) {
  std::lock_guard lock(mutex_);
  unix_ms_ = unix_seconds * 1000;
}

std::vector<std::uint64_t> FakeClock::sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

bool FakeClock::wait_for_sleepers(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return sleepers_ >= count; });
}

void FakeClock::advance_locked(std::uint64_t duration_ms) {
  now_ms_ += duration_ms;
  unix_ms_ += duration_ms;
  changed_.notify_all();
}

}  // namespace nuvra::test
