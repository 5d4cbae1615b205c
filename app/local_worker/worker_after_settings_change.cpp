/*
 * Passes a mode change's generation to the worker slot, which compares it with the current count
 * before acting.
 */
#include "app/local_worker/worker_after_settings_change.h"

namespace nuvra {

void restart_worker_after_change(WorkerSlot& worker, std::uint64_t generation) { worker.restart(generation); }

void stop_worker_after_change(WorkerSlot& worker, std::uint64_t generation) {
  worker.try_stop([generation](std::uint64_t current) { return current == generation; });
}

}  // namespace nuvra
