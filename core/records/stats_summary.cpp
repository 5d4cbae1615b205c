/*
 * Derives the usage figures from the stored sessions, for the whole history with today and the
 * recent days in compute_stats_summary, and for one calendar month in monthly_stats_rows. Both
 * walk the sessions once, skip those that is_counted refuses, add up words and seconds, and
 * collect the local day of each session. Rates and time saved are worked out from the sums
 * afterwards, and the collected days are made distinct before they serve as a divisor or for the
 * streak. The outside counts pass through unchanged.
 */
#include "core/records/stats_summary.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "core/time/civil_date.h"
#include "core/time/local_month.h"

namespace nuvra {
namespace {

// Transforms of selected text drop out as well, since they are recorded as clips. An instruction
// counts by its presence, even when it is empty.
bool is_counted(const SessionRecord& session) { return !session.clip && !session.cloud_instruction; }

double speaking_secs(const SessionRecord& session) { return session.duration_ms / 1000.0; }

// Stored times are unsigned; one beyond the signed range stands for the negative time it reads as,
// the same reading the activity logs get (count_in_year_month).
std::int64_t session_day(const SessionRecord& session, std::int32_t tz_offset_minutes) {
  return local_day_number(static_cast<std::int64_t>(session.ts_unix), tz_offset_minutes);
}

// Sorted, each day once: a sort of the days seen beats a hash set on 20,000 sessions and lets the
// streak walk neighbours.
void keep_distinct(std::vector<std::int64_t>& days) {
  std::ranges::sort(days);
  // unique removes only equal neighbours, hence the sort before it.
  const auto repeated = std::ranges::unique(days);
  days.erase(repeated.begin(), repeated.end());
}

// Active days in a row going back from today, or from yesterday while today has none yet.
std::uint32_t day_streak(const std::vector<std::int64_t>& distinct_days, std::int64_t today) {
  if (distinct_days.empty()) return 0;
  // The search needs the days sorted and distinct. Days after today are never reached, because the
  // walk starts at today or yesterday and goes back.
  const std::int64_t start = std::ranges::binary_search(distinct_days, today) ? today : today - 1;
  auto day = std::ranges::lower_bound(distinct_days, start);
  if (day == distinct_days.end() || *day != start) return 0;
  std::uint32_t streak = 1;
  // With days 10, 11, 13, 14 and today 15, the start is 14; 13 matches, then 12 is expected but 11
  // found, so the streak is 2.
  for (std::int64_t expected = start - 1; day != distinct_days.begin() && *std::prev(day) == expected;
       --expected) {
    --day;
    ++streak;
  }
  return streak;
}

double per_day(double seconds, std::size_t days) {
  return days == 0 ? 0.0 : seconds / static_cast<double>(days);
}

}  // namespace

std::uint32_t words_per_minute(std::uint64_t words, double speaking_secs) {
  // Written as a negation so that a NaN duration gives 0 too, like zero or negative time.
  if (words == 0 || !(speaking_secs > 0)) return 0;
  const double rate = std::round(static_cast<double>(words) / (speaking_secs / 60.0));
  constexpr auto largest = std::numeric_limits<std::uint32_t>::max();
  // Tested before the cast, since converting a float too large for the integer type is undefined
  // behaviour. 150 words in 90 seconds give 100.
  if (!(rate < static_cast<double>(largest))) return largest;
  return static_cast<std::uint32_t>(rate);
}

double time_saved_secs(std::uint64_t words, double speaking_secs) {
  // The time the words would take at 45 a minute, less the time spoken: 90 words in 30 seconds
  // save 120 - 30 = 90 seconds. Slower speech gives 0, not a loss.
  return std::max(static_cast<double>(words) / 45.0 * 60.0 - speaking_secs, 0.0);
}

StatsSummary compute_stats_summary(const StatsStore& store, std::int32_t tz_offset_minutes, std::int64_t now,
                                   const OutsideStatsCounts& outside) {
  StatsSummary summary;
  // Uses the same offset as the sessions' days, so that the day numbers can be compared.
  const std::int64_t today = local_day_number(now, tz_offset_minutes);
  std::array<double, stats_heatmap_days> heatmap_secs{};
  double today_secs = 0;
  std::vector<std::int64_t> days;
  days.reserve(store.sessions.size());

  for (const SessionRecord& session : store.sessions) {
    if (!is_counted(session)) continue;
    const double secs = speaking_secs(session);
    summary.total_words += session.words;
    ++summary.total_sessions;
    summary.total_speaking_secs += secs;
    const std::int64_t day = session_day(session, tz_offset_minutes);
    days.push_back(day);
    if (day == today) {
      summary.words_today += session.words;
      today_secs += secs;
    }
    // Unsigned on purpose: a day after today wraps to a huge distance and lands in no entry.
    const std::uint64_t days_back = static_cast<std::uint64_t>(today) - static_cast<std::uint64_t>(day);
    if (days_back < stats_heatmap_days) {
      // The oldest day comes first and today last: 0 days back is the last entry,
      // stats_heatmap_days - 1 days back is entry 0.
      const std::size_t entry = stats_heatmap_days - 1 - days_back;
      summary.heatmap_words[entry] += session.words;
      heatmap_secs[entry] += secs;
    }
  }

  summary.avg_wpm = words_per_minute(summary.total_words, summary.total_speaking_secs);
  summary.wpm_today = words_per_minute(summary.words_today, today_secs);
  summary.time_saved_secs = time_saved_secs(summary.total_words, summary.total_speaking_secs);
  summary.time_saved_today_secs = time_saved_secs(summary.words_today, today_secs);
  // Worked out from each day's sums. Because the result is held at zero, adding up savings per
  // session could give more.
  for (std::size_t entry = 0; entry < stats_heatmap_days; ++entry) {
    summary.heatmap_time_saved[entry] = time_saved_secs(summary.heatmap_words[entry], heatmap_secs[entry]);
  }
  constexpr std::size_t first_of_last_days = stats_heatmap_days - stats_last_days;
  std::copy_n(summary.heatmap_words.begin() + first_of_last_days, stats_last_days,
              summary.last7_words.begin());
  std::copy_n(summary.heatmap_time_saved.begin() + first_of_last_days, stats_last_days,
              summary.last7_time_saved.begin());

  // Must come before the two lines below: the average divides by the number of active days, and
  // the streak searches a sorted list.
  keep_distinct(days);
  summary.avg_time_saved_secs = per_day(summary.time_saved_secs, days.size());
  summary.day_streak = day_streak(days, today);

  summary.lifetime_emails_drafted = store.lifetime_emails_drafted;
  summary.lifetime_emails_sent = store.lifetime_emails_sent;
  summary.lifetime_whatsapp_drafted = store.lifetime_whatsapp_drafted;
  summary.lifetime_whatsapp_sent = store.lifetime_whatsapp_sent;
  summary.lifetime_snippets_expanded = store.lifetime_snippets_expanded;
  summary.lifetime = outside;
  return summary;
}

MonthlyStats monthly_stats_rows(const StatsStore& store, std::int32_t year, std::uint32_t month,
                                std::int32_t tz_offset_minutes, const OutsideStatsCounts& outside) {
  MonthlyStats rows;
  rows.year = year;
  rows.month = month;
  // A month outside 1 to 12 is no calendar month: nothing lies in it.
  if (month >= 1 && month <= 12) {
    const std::int64_t first_day = days_from_civil(year, month, 1);
    // The exclusive end of the month. December runs to January 1 of the next year, added in 64
    // bits so that the largest 32-bit year can't overflow.
    const std::int64_t next_first_day =
        month == 12 ? days_from_civil(std::int64_t{year} + 1, 1, 1) : days_from_civil(year, month + 1, 1);
    std::vector<std::int64_t> days;
    for (const SessionRecord& session : store.sessions) {
      if (!is_counted(session)) continue;
      const std::int64_t day = session_day(session, tz_offset_minutes);
      if (day < first_day || day >= next_first_day) continue;
      rows.total_words += session.words;
      ++rows.total_sessions;
      rows.total_speaking_secs += speaking_secs(session);
      days.push_back(day);
    }
    keep_distinct(days);
    rows.avg_wpm = words_per_minute(rows.total_words, rows.total_speaking_secs);
    rows.time_saved_secs = time_saved_secs(rows.total_words, rows.total_speaking_secs);
    // Divides by the days with a counted session, not by the length of the month; a month without
    // any gives 0.
    rows.avg_time_saved_secs = per_day(rows.time_saved_secs, days.size());
  }
  // Counted from the logs, because the lifetime counters carry no dates. These calls also run for
  // a month outside 1 to 12.
  rows.emails = count_in_year_month(store.email_activity_log, year, month, tz_offset_minutes);
  rows.whatsapp = count_in_year_month(store.whatsapp_activity_log, year, month, tz_offset_minutes);
  rows.snippets_expanded = count_in_year_month(store.snippet_activity_log, year, month, tz_offset_minutes);
  rows.counts = outside;
  return rows;
}

}  // namespace nuvra
