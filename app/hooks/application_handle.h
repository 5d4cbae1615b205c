#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/event_sink.h"

namespace nuvra {

// The process-wide way to the windows. The set-up hook publishes the window shell's sink once, before
// the start-up routine runs; every thread then sends its events through this handle. Until then there
// are no windows to reach, and events are dropped, like events for a window that does not exist.
class ApplicationHandle final : public EventSink {
 public:
  ApplicationHandle() = default;
  ApplicationHandle(const ApplicationHandle&) = delete;
  ApplicationHandle& operator=(const ApplicationHandle&) = delete;

  // Once per process; the sink must live until the process ends. A second publication is fatal.
  void publish(EventSink& sink);
  bool is_published() const;

  void emit(std::string_view window_label, std::string_view event_name, std::string payload_json) override;

 private:
  std::atomic<EventSink*> sink_{nullptr};
};

// The program's one handle.
ApplicationHandle& application_handle();

}  // namespace nuvra
