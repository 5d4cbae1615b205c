#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// Events from the core to the pages, addressed by window label ("kovi_bar", "main"). Sending is
// fire-and-forget: an event for a window that does not exist (not created yet, or closed), or whose
// page does not listen, is dropped without an error. `payload_json` is the finished JSON text, passed
// on unchanged. May be called from any thread, also while the caller holds a lock; an implementation
// must therefore never call back into the code that sent the event.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view window_label, std::string_view event_name, std::string payload_json) = 0;
};

}  // namespace nuvra
