#include "app/cloud/cloud_history_pruning.h"

#include <utility>

#include "platform/periodic_loop.h"

namespace nuvra {

std::optional<std::uint64_t> cloud_history_retention_period(
    const std::function<Settings()>& settings_snapshot) {
  return history_retention_seconds(settings_snapshot().cloud_history_retention);
}

void prune_cloud_history(StoreHandle<CloudHistoryStore>& history, const Clock& clock, const AppHooks& hooks) {
  if (!history.is_initialized()) return;
  // Read before the store's mutex is taken: the hook takes the settings lock, and holding no store
  // lock around it leaves no lock order to keep with the settings.
  const std::optional<std::uint64_t> period = hooks.cloud_history_retention_period.run();
  auto access = history.access();
  if (!access) return;
  if (prune_expired_cloud_history(access->record(), clock.unix_seconds(), period).empty()) return;
  (void)access->save();  // reported by the store's notice; the removal stays in memory
}

void cloud_history_pruning_thread(StoreHandle<CloudHistoryStore>& history, Clock& clock,
                                  const AppHooks& hooks, std::stop_token stop) {
  run_periodic_loop(
      clock, cloud_history_pruning_period_ms,
      [&](std::uint64_t) { prune_cloud_history(history, clock, hooks); }, std::move(stop));
}

}  // namespace nuvra
