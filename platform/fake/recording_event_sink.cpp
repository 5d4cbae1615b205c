/*
 * Appends events under one mutex, which the const readers and the timed wait share, and wakes
 * waiting threads after each one.
 */
#include "platform/fake/recording_event_sink.h"

#include <utility>

namespace nuvra::test {

void RecordingEventSink::emit(std::string_view window_label, std::string_view event_name,
                              std::string payload_json) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(window_label), std::string(event_name), std::move(payload_json)});
  recorded_.notify_all();
}

std::vector<RecordedEvent> RecordingEventSink::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void RecordingEventSink::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

bool RecordingEventSink::wait_for_events(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // The predicate is checked before sleeping and after every wake-up, so events recorded earlier
  // count and spurious wake-ups do not.
  return recorded_.wait_for(lock, limit, [&] { return events_.size() >= count; });
}

}  // namespace nuvra::test
