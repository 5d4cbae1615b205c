/*
 * Holds the process's event sink in one atomic pointer: publishing installs it with a single
 * compare-and-swap, and emitting loads it without taking a lock.
 */
#include "app/hooks/application_handle.h"

#include <utility>

#include "core/runtime/fatal.h"

namespace nuvra {

void ApplicationHandle::publish(EventSink& sink) {
  EventSink* unset = nullptr;
  // The exchange succeeds only from null, so of two racing calls one wins and the other is fatal.
  if (!sink_.compare_exchange_strong(unset, &sink, std::memory_order_acq_rel)) {
    fatal("the application handle was published twice");
  }
}

bool ApplicationHandle::is_published() const { return sink_.load(std::memory_order_acquire) != nullptr; }

void ApplicationHandle::emit(std::string_view window_label, std::string_view event_name,
                             std::string payload_json) {
  if (EventSink* sink = sink_.load(std::memory_order_acquire)) {
    sink->emit(window_label, event_name, std::move(payload_json));
  }
}

ApplicationHandle& application_handle() {
  static ApplicationHandle handle;
  return handle;
}

}  // namespace nuvra
