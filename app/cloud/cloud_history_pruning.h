#pragma once

// The cloud history's retention: answers older than the cloud_history_retention setting are removed
// at start-up and once a day.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "app/hooks/app_hooks.h"
#include "core/records/cloud_history_store.h"
#include "core/records/settings.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

inline constexpr std::uint64_t cloud_history_pruning_period_ms = 86'400'000;

// The cloud_history_retention setting of a fresh settings snapshot, in seconds; none for indefinite.
// Start-up sets the cloud_history_retention_period hook to it.
std::optional<std::uint64_t> cloud_history_retention_period(
    const std::function<Settings()>& settings_snapshot);

// One pruning pass: removes the items whose ts_unix + period <= the clock's Unix time, the period
// coming from the cloud_history_retention_period hook (none, so nothing goes, while it is unset).
// "cloud_history.json" is written only when an item went; a failed save is left to the store's
// notice. Nothing while the handle is not filled.
void prune_cloud_history(StoreHandle<CloudHistoryStore>& history, const Clock& clock, const AppHooks& hooks);

// The daily pruning thread's body: a pass every 86,400 s, the first one period after the start. The
// program never stops it; a stop request ends it after the pass during which it came.
void cloud_history_pruning_thread(StoreHandle<CloudHistoryStore>& history, Clock& clock,
                                  const AppHooks& hooks, std::stop_token stop = {});

}  // namespace nuvra
