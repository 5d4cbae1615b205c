#include "app/records/history_retention.h"

#include <utility>

#include "core/records/session_blanking.h"
#include "platform/periodic_loop.h"

namespace nuvra {

std::optional<std::uint64_t> history_retention_period(const std::function<Settings()>& settings_snapshot) {
  return history_retention_seconds(settings_snapshot().history_retention);
}

void apply_history_retention(StoreHandle<StatsStore>& stats, const Clock& clock,
                             std::optional<std::uint64_t> retention) {
  auto access = stats.access();
  if (!access) return;
  prune_sessions_by_retention(access->record(), clock.unix_seconds(), retention);
  // Written even when nothing was blanked; a failure has recorded the store's notice and the next
  // successful save writes everything.
  (void)access->save();
}

void history_retention_thread(StoreHandle<StatsStore>& stats, Clock& clock,
                              std::function<Settings()> settings_snapshot, std::stop_token stop) {
  run_periodic_loop(
      clock, history_retention_period_ms,
      [&](std::uint64_t) {
        apply_history_retention(stats, clock, history_retention_period(settings_snapshot));
      },
      std::move(stop));
}

}  // namespace nuvra
