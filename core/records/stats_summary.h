#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/records/stats_store.h"

namespace nuvra {

// The hub's statistics, worked out on request from the statistics store and the counters of the other
// stores; nothing is cached. Days and months are the user's local ones, from the offset the hub sends
// (minutes that, added to local time, give UTC: UTC+1 is -60; civil_date.h).
//
// Only dictations count: a session that is a clip or a transform, or carries a cloud instruction, is
// left out of every figure. A blanked or edited session counts with the numbers it was recorded with.

inline constexpr std::size_t stats_heatmap_days = 70;  // entry 69 is today
inline constexpr std::size_t stats_last_days = 7;      // the heat map's last seven entries

// The lifetime counters (the summary) or the month's counts (the monthly statistics) of the other
// stores, each 0 for a store that is not open.
struct OutsideStatsCounts {
  std::uint64_t tasks_completed = 0;
  std::uint64_t cloud_actions = 0;
  std::uint64_t notes_created = 0;
  std::uint64_t recordings_made = 0;
  std::uint64_t reference_docs_opened = 0;
  std::uint64_t documents_generated = 0;

  friend bool operator==(const OutsideStatsCounts&, const OutsideStatsCounts&) = default;
};

struct StatsSummary {
  std::uint64_t total_words = 0;
  std::uint64_t total_sessions = 0;
  double total_speaking_secs = 0;
  std::uint32_t avg_wpm = 0;
  std::uint64_t words_today = 0;
  std::uint32_t wpm_today = 0;
  std::uint32_t day_streak = 0;  // active days in a row, ending today or, before today's first, yesterday
  double time_saved_secs = 0;
  double time_saved_today_secs = 0;
  double avg_time_saved_secs = 0;  // per active day, over all time
  std::array<std::uint64_t, stats_last_days> last7_words{};
  std::array<double, stats_last_days> last7_time_saved{};
  std::array<std::uint64_t, stats_heatmap_days> heatmap_words{};
  std::array<double, stats_heatmap_days> heatmap_time_saved{};
  std::uint64_t lifetime_emails_drafted = 0;
  std::uint64_t lifetime_emails_sent = 0;
  std::uint64_t lifetime_whatsapp_drafted = 0;
  std::uint64_t lifetime_whatsapp_sent = 0;
  std::uint64_t lifetime_snippets_expanded = 0;
  OutsideStatsCounts lifetime;  // the other stores' lifetime counters

  friend bool operator==(const StatsSummary&, const StatsSummary&) = default;
};

// One local month. Also the body of the monthly usage report.
struct MonthlyStats {
  std::int32_t year = 0;
  std::uint32_t month = 0;  // as asked: 1 to 12 for a real month, anything else matches nothing
  std::uint64_t total_words = 0;
  std::uint64_t total_sessions = 0;
  double total_speaking_secs = 0;
  std::uint32_t avg_wpm = 0;
  double time_saved_secs = 0;
  double avg_time_saved_secs = 0;  // per distinct local day with a dictation in the month
  std::uint64_t emails = 0;
  std::uint64_t whatsapp = 0;
  std::uint64_t snippets_expanded = 0;
  OutsideStatsCounts counts;  // the other stores' entries in the month

  friend bool operator==(const MonthlyStats&, const MonthlyStats&) = default;
};

// Words per minute: 0 without words or speaking time, else rounded to the nearest (halves away from
// zero) and held within 32 bits.
std::uint32_t words_per_minute(std::uint64_t words, double speaking_secs);
// The time typing the words at 45 words per minute would take, less the speaking time; never below 0.
double time_saved_secs(std::uint64_t words, double speaking_secs);

// The summary at `now` (Unix seconds; today is its local day). `outside` is copied into the lifetime
// counters. One pass over the sessions, then one over their distinct days.
StatsSummary compute_stats_summary(const StatsStore& store, std::int32_t tz_offset_minutes, std::int64_t now,
                                   const OutsideStatsCounts& outside);

// The figures of one local month; `outside` is copied into the month's counts.
MonthlyStats monthly_stats_rows(const StatsStore& store, std::int32_t year, std::uint32_t month,
                                std::int32_t tz_offset_minutes, const OutsideStatsCounts& outside);

}  // namespace nuvra
