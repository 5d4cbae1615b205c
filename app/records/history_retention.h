#pragma once

// The dictation history's retention: texts older than the history_retention setting are blanked
// (session_blanking.h) at start-up and once a day, their numbers kept for the statistics.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "core/records/settings.h"
#include "core/records/stats_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

inline constexpr std::uint64_t history_retention_period_ms = 86'400'000;

// The history_retention setting of a fresh settings snapshot, in seconds; none for indefinite.
std::optional<std::uint64_t> history_retention_period(const std::function<Settings()>& settings_snapshot);

// One retention pass: under the statistics lock, blanks every session older than `retention` seconds
// at the clock's Unix time and saves "stats.json", changed or not. A failed save is left to the
// store's notice. Nothing while the handle is not filled.
void apply_history_retention(StoreHandle<StatsStore>& stats, const Clock& clock,
                             std::optional<std::uint64_t> retention);

// The daily thread's body: a pass every 86,400 s, the first one period after the start, with the
// setting read afresh (before the statistics lock) at each pass, so a change counts from the next
// pass. The program never stops it; a stop request ends it after the pass during which it came.
void history_retention_thread(StoreHandle<StatsStore>& stats, Clock& clock,
                              std::function<Settings()> settings_snapshot, std::stop_token stop = {});

}  // namespace nuvra
