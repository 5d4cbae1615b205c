#pragma once

// The statistics as the hub and the monthly usage report ask for them: the other stores' counters
// read first, each under its own lock taken alone and released before the next (tasks, cloud
// history, notes, recordings, documents, templates), the statistics store's lock last. No two store
// locks are ever held together. A store whose handle is not filled counts 0; the statistics work on
// an empty store then.

#include <cstdint>

#include "core/documents/document_store.h"
#include "core/documents/recording_store.h"
#include "core/documents/template_store.h"
#include "core/records/cloud_history_store.h"
#include "core/records/note_store.h"
#include "core/records/stats_summary.h"
#include "core/records/task_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

struct StatsSources {
  StoreHandle<StatsStore>& stats;
  StoreHandle<TaskStore>& tasks;
  StoreHandle<CloudHistoryStore>& cloud_history;
  StoreHandle<NoteStore>& notes;
  StoreHandle<RecordingStore>& recordings;
  StoreHandle<DocumentStore>& documents;
  StoreHandle<TemplateStore>& templates;
};

// The summary at the clock's time (0 before 1970).
StatsSummary current_stats_summary(const StatsSources& sources, const Clock& clock,
                                   std::int32_t tz_offset_minutes);

// The figures of one local month; a month outside 1 to 12 gives zero counts.
MonthlyStats compute_monthly_stats(const StatsSources& sources, std::int32_t year, std::uint32_t month,
                                   std::int32_t tz_offset_minutes);

}  // namespace nuvra
