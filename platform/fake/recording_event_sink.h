#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_sink.h"

namespace nuvra::test {

struct RecordedEvent {
  std::string window_label;
  std::string event_name;
  std::string payload_json;

  friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
  friend std::ostream& operator<<(std::ostream& out, const RecordedEvent& event) {
    return out << event.window_label << " " << event.event_name << " " << event.payload_json;
  }
};

// Keeps every event it is given, in order, from any thread. It models windows that all exist: what
// the real sink would drop for a missing window is still recorded here, so tests see what was sent.
class RecordingEventSink final : public EventSink {
 public:
  void emit(std::string_view window_label, std::string_view event_name, std::string payload_json) override;

  std::vector<RecordedEvent> events() const;
  void clear();
  // Waits (in real time, at most `limit`) until at least `count` events have been recorded; false
  // when they did not come in time.
  bool wait_for_events(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable recorded_;
  std::vector<RecordedEvent> events_;
};

}  // namespace nuvra::test
