/*
 * Collects the counters of the other stores into one OutsideStatsCounts and passes them to the
 * statistics calculation, which runs inside the read of the statistics store. The summary takes
 * lifetime totals; the monthly figures take the entries of one month. As the counters are read one
 * after another, a change made meanwhile can show in one figure and not yet in another.
 */
#include "app/records/statistics_records.h"

#include <string>
#include <utility>
#include <vector>

#include "core/time/local_month.h"

namespace nuvra {
namespace {

// read(record) under the store's lock, 0 while the handle is not filled.
template <class Record, class Read>
std::uint64_t count_of(StoreHandle<Record>& handle, Read&& read) {
  // The explicit return type turns whatever integer a reader yields into the same 64-bit count.
  return handle.read([&](const Record& record) -> std::uint64_t { return read(record); }).value_or(0);
}

// The log is named by a member pointer, such as &NoteStore::creation_log, so this one body serves
// each store that keeps a log of times.
template <class Record>
std::uint64_t in_month(StoreHandle<Record>& handle, const std::vector<std::uint64_t> Record::*log,
                       std::int32_t year, std::uint32_t month, std::int32_t tz_offset_minutes) {
  return count_of(handle, [&](const Record& record) {
    return count_in_year_month(record.*log, year, month, tz_offset_minutes);
  });
}

}  // namespace

StatsSummary current_stats_summary(const StatsSources& sources, const Clock& clock,
                                   std::int32_t tz_offset_minutes) {
  OutsideStatsCounts lifetime;
  lifetime.tasks_completed =
      count_of(sources.tasks, [](const TaskStore& store) { return store.lifetime_completed; });
  lifetime.cloud_actions =
      count_of(sources.cloud_history, [](const CloudHistoryStore& store) { return store.lifetime_actions; });
  lifetime.notes_created =
      count_of(sources.notes, [](const NoteStore& store) { return store.lifetime_created; });
  lifetime.recordings_made =
      count_of(sources.recordings, [](const RecordingStore& store) { return store.lifetime_created; });
  lifetime.reference_docs_opened =
      count_of(sources.documents, [](const DocumentStore& store) { return store.lifetime_opened; });
  lifetime.documents_generated =
      count_of(sources.templates, [](const TemplateStore& store) { return store.lifetime_generated; });

  // Read once, so that the filled and the empty path below compute for the same moment.
  const auto now = static_cast<std::int64_t>(clock.unix_seconds());
  const auto summarise = [&](const StatsStore& store) {
    return compute_stats_summary(store, tz_offset_minutes, now, lifetime);
  };
  auto summary = sources.stats.read(summarise);
  // value_or would compute the empty summary on every call; this way it is computed only for an
  // unfilled handle, and the other stores' lifetime counts still appear in it.
  return summary ? std::move(*summary) : summarise(StatsStore{});
}

MonthlyStats compute_monthly_stats(const StatsSources& sources, std::int32_t year, std::uint32_t month,
                                   std::int32_t tz_offset_minutes) {
  OutsideStatsCounts counts;
  counts.tasks_completed =
      in_month(sources.tasks, &TaskStore::completion_log, year, month, tz_offset_minutes);
  // The key is built before the lock; a month outside 1 to 12 simply matches no key.
  const std::string month_key = year_month_key(year, month);
  // The cloud history is asked for a total per month instead of a log, so the time zone offset has
  // no effect on this figure.
  counts.cloud_actions = count_of(sources.cloud_history, [&](const CloudHistoryStore& store) {
    const auto found = store.actions_by_month.find(month_key);
    // The store is const here, so a month without actions must be looked up with find and answered
    // with 0; operator[] would have to insert it.
    return found == store.actions_by_month.end() ? 0 : found->second;
  });
  counts.notes_created = in_month(sources.notes, &NoteStore::creation_log, year, month, tz_offset_minutes);
  counts.recordings_made =
      in_month(sources.recordings, &RecordingStore::creation_log, year, month, tz_offset_minutes);
  counts.reference_docs_opened =
      in_month(sources.documents, &DocumentStore::open_log, year, month, tz_offset_minutes);
  counts.documents_generated =
      in_month(sources.templates, &TemplateStore::generated_log, year, month, tz_offset_minutes);

  // Kept as a named lambda because it serves twice: under the lock on the real store, and on an
  // empty one that still carries the other stores' counts.
  const auto rows = [&](const StatsStore& store) {
    return monthly_stats_rows(store, year, month, tz_offset_minutes, counts);
  };
  auto month_rows = sources.stats.read(rows);
  return month_rows ? std::move(*month_rows) : rows(StatsStore{});
}

}  // namespace nuvra
