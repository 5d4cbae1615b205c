#include "app/tests/host/host_events.h"

#include <algorithm>
#include <utility>

namespace nuvra::test {

void HostEvents::emit(std::string_view window_label, std::string_view event_name, std::string payload_json) {
  {
    const std::lock_guard lock(mutex_);
    events_.push_back(
        {++latest_, std::string(window_label), std::string(event_name), std::move(payload_json)});
    while (events_.size() > kept_) events_.pop_front();
  }
  changed_.notify_all();
}

HostEvents::Batch HostEvents::events_after(std::string_view window_label, std::uint64_t after,
                                           std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::unique_lock lock(mutex_);
  for (;;) {
    Batch batch;
    for (const Event& event : events_) {
      if (event.sequence > after && event.window_label == window_label) batch.events.push_back(event);
    }
    batch.next = std::max(after, latest_);
    if (!batch.events.empty() || closed_ || std::chrono::steady_clock::now() >= deadline) return batch;
    // Events for other windows move the number on, so that they are not looked at again.
    after = batch.next;
    changed_.wait_until(lock, deadline);
  }
}

std::uint64_t HostEvents::latest() const {
  const std::lock_guard lock(mutex_);
  return latest_;
}

void HostEvents::close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

}  // namespace nuvra::test
