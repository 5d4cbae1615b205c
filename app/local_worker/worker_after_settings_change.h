#pragma once

#include <cstdint>

#include "app/local_worker/worker_slot.h"

namespace nuvra {

// The one-shot threads that a change of the clean-up mode starts, each given the worker generation
// of that change. Either does nothing once a later change has moved the generation on, so of several
// quick changes only the last one acts on the worker.

// After a change to local: starts the worker unless one runs or starts already (WorkerSlot::restart).
void restart_worker_after_change(WorkerSlot& worker, std::uint64_t generation);

// After a change to raw: ends a running worker while `generation` is still current. Never waits for
// a request: when one holds the worker, or the worker is still starting, this stops nothing and
// leaves the worker to the idle stop of the model loader.
void stop_worker_after_change(WorkerSlot& worker, std::uint64_t generation);

}  // namespace nuvra
