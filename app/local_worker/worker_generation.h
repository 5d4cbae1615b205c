#pragma once

#include <cstdint>
#include <mutex>

namespace nuvra {

// Counts the changes of the clean-up mode. Starts and stops of the worker that a change orders carry
// the count it was ordered under and act only while it is still current, so the latest change wins.
// Lock order: the worker slot's locks before this one; the settings lock may be held while taking
// it, never the reverse.
class WorkerGeneration {
 public:
  std::uint64_t current() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  // Adds one and answers the new count.
  std::uint64_t advance() {
    std::lock_guard lock(mutex_);
    return ++value_;
  }
  // Runs `decide` with the count while holding the lock, for a decision that must not race a change.
  template <class Decide>
  auto decide(Decide&& decide) const {
    std::lock_guard lock(mutex_);
    return decide(value_);
  }

 private:
  mutable std::mutex mutex_;
  std::uint64_t value_ = 0;
};

}  // namespace nuvra
