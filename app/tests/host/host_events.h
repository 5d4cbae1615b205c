#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_sink.h"

namespace nuvra::test {

// The events the core sends to the windows, kept for the test host's pages to fetch: each gets the
// next number of one sequence (the first is 1), and the latest `kept` stay. Thread-safe; emit never
// waits for a reader.
class HostEvents final : public EventSink {
 public:
  struct Event {
    std::uint64_t sequence = 0;
    std::string window_label;
    std::string event_name;
    std::string payload_json;
  };
  // Events of one window, and the number to ask after next time: the latest sequence number looked
  // at, whichever window its event was for.
  struct Batch {
    std::vector<Event> events;
    std::uint64_t next = 0;
  };

  explicit HostEvents(std::size_t kept = 4096) : kept_(kept) {}

  void emit(std::string_view window_label, std::string_view event_name, std::string payload_json) override;

  // The events for `window_label` numbered after `after`; when there are none yet, waits up to `wait`
  // (in real time) for the first. Closed, it waits no more.
  Batch events_after(std::string_view window_label, std::uint64_t after, std::chrono::milliseconds wait);
  // The latest sequence number given, 0 before the first event.
  std::uint64_t latest() const;
  // Wakes every reader that waits, and makes later ones answer at once.
  void close();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  const std::size_t kept_;
  std::deque<Event> events_;
  std::uint64_t latest_ = 0;
  bool closed_ = false;
};

}  // namespace nuvra::test
