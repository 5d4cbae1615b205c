#pragma once

#include <functional>
#include <string_view>

#include "app/local_worker/worker_slot.h"
#include "core/records/settings.h"

namespace nuvra {

struct WarmUpServices {
  std::function<Settings()> settings_snapshot;
  std::function<bool()> dictation_active;  // the push-to-talk machine is not idle
  bool spanish = false;
  WorkerSlot& worker;
};

// Sends the clean-up prompt with the text "warm up" to a worker that already runs, so that its
// prompt prefix is cached before the next dictation. False without a request when clean-up does not
// use the worker, a dictation is under way or no worker runs; otherwise whether it answered. The
// label ("startup", "idle re-warm") names the caller in the log line.
bool warm_up_local_worker(std::string_view label, const WarmUpServices& services);

}  // namespace nuvra
