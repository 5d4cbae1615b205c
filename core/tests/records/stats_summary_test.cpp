/*
 * Checks the figures derived from a StatsStore: totals, speed, time saved, streak, heat map and
 * the statistics of one month. The tests build sessions around a fixed current time, pass it with
 * a time zone offset to the summary functions and compare the results with values worked out by
 * hand. Sessions fall into local days, so most cases turn on which day or month a time belongs to.
 * The last test pins the JSON text, including null for numbers that are not finite.
 */
#include "core/records/stats_summary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/records/dictation_history.h"
#include "core/records/stats_summary_json.h"
#include "core/time/civil_date.h"

namespace nuvra {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// 2025-06-16 12:00 UTC; its UTC day begins at summary_midnight.
constexpr std::int64_t summary_midnight = 1'750'032'000;
// Noon leaves twelve hours on either side, so the offsets used here, -60 and 300 minutes, do not
// move the current time into another day.
constexpr std::int64_t summary_now = summary_midnight + 43'200;
constexpr std::int64_t summary_day = 86'400;

// The clip flag, the transform and the cloud instruction stay at their defaults, which makes the
// session count as a dictation. The text has no bearing on words, so the two need not agree.
SessionRecord summary_dictation(std::int64_t ts_unix, std::uint32_t words, std::uint32_t duration_ms = 0) {
  SessionRecord session;
  session.ts_unix = static_cast<std::uint64_t>(ts_unix);
  session.words = words;
  session.duration_ms = duration_ms;
  session.text = "dictated";
  return session;
}

// Sessions at noon UTC the given number of days before now (negative: after it).
StatsStore summary_days_back(std::vector<std::int64_t> days_back) {
  StatsStore store;
  for (const std::int64_t back : days_back)
    store.sessions.push_back(summary_dictation(summary_now - back * summary_day, 10));
  return store;
}

// The outside counts are all zero here; tests that need them call compute_stats_summary
// themselves.
StatsSummary summary_of(const StatsStore& store, std::int32_t tz_offset_minutes = 0) {
  return compute_stats_summary(store, tz_offset_minutes, summary_now, {});
}

TEST(StatsSummary, AnEmptyStoreGivesZerosAndTheOtherStoresCounters) {
  const OutsideStatsCounts outside{1, 2, 3, 4, 5, 6};
  StatsSummary expected;
  expected.lifetime = outside;
  EXPECT_EQ(compute_stats_summary(StatsStore{}, 0, summary_now, outside), expected);
}

// Time saved is the time the words would take at 45 a minute, less the speaking time: 45 words are
// 60 seconds, minus 36 gives 24. The result stops at 0, as for no words in 30 seconds. Speed is 0
// when the speaking time is zero or negative, which avoids the division, and it is held to the
// 32-bit maximum.
TEST(StatsSummary, WordsPerMinuteRoundHalvesAwayAndTimeSavedNeverGoesBelowZero) {
  const struct {
    std::uint64_t words;
    double speaking_secs;
    std::uint32_t wpm;
    double saved;
  } cases[] = {
      {150, 60, 150, 140},
      {100, 0, 0, 400.0 / 3.0},
      {1, 120, 1, 0},  // 0.5 words a minute
      {45, 36, 75, 24},
      {0, 30, 0, 0},
      {10, -5, 0, 10 / 45.0 * 60.0 + 5},
      {std::numeric_limits<std::uint64_t>::max(), 1e-300, std::numeric_limits<std::uint32_t>::max(),
       static_cast<double>(std::numeric_limits<std::uint64_t>::max()) / 45.0 * 60.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(words_per_minute(c.words, c.speaking_secs), c.wpm) << c.words << " in " << c.speaking_secs;
    EXPECT_DOUBLE_EQ(time_saved_secs(c.words, c.speaking_secs), c.saved) << c.words;
  }

  StatsStore store;
  // Durations are in milliseconds, so the two sessions make 150 words in 60 seconds overall, and
  // today's alone 100 words in 20 seconds, or 300 a minute.
  store.sessions = {summary_dictation(summary_now, 100, 20'000),
                    summary_dictation(summary_now - 3 * summary_day, 50, 40'000)};
  const StatsSummary summary = summary_of(store);
  EXPECT_EQ(summary.total_words, 150u);
  EXPECT_EQ(summary.total_sessions, 2u);
  EXPECT_DOUBLE_EQ(summary.total_speaking_secs, 60);
  EXPECT_EQ(summary.avg_wpm, 150u);
  EXPECT_DOUBLE_EQ(summary.time_saved_secs, 140);
  EXPECT_EQ(summary.words_today, 100u);
  EXPECT_EQ(summary.wpm_today, 300u);
  EXPECT_DOUBLE_EQ(summary.time_saved_today_secs, 400.0 / 3.0 - 20);
  // The 140 seconds are divided by the two days that have a dictation, not by the four calendar
  // days they span.
  EXPECT_DOUBLE_EQ(summary.avg_time_saved_secs, 70) << "two active days";
}

// The offset is the number of minutes to add to local time to reach UTC, so it is negative east of
// Greenwich. Local time is therefore UTC minus the offset.
TEST(StatsSummary, LocalDaysFollowTheHubsOffset) {
  // 23:30 UTC the day before is 00:30 today one hour east (-60); 03:00 UTC today is 22:00 yesterday
  // five hours west (300).
  StatsStore east;
  east.sessions = {summary_dictation(summary_midnight - 1'800, 7)};
  EXPECT_EQ(summary_of(east, -60).words_today, 7u);
  EXPECT_EQ(summary_of(east, 0).words_today, 0u);

  StatsStore west;
  west.sessions = {summary_dictation(summary_midnight + 3 * 3'600, 7)};
  EXPECT_EQ(summary_of(west, 0).words_today, 7u);
  const StatsSummary summary = summary_of(west, 300);
  EXPECT_EQ(summary.words_today, 0u);
  // The last of the 70 entries, index 69, is today, so index 68 is yesterday.
  EXPECT_EQ(summary.heatmap_words[68], 7u);
  EXPECT_EQ(summary.day_streak, 1u) << "yesterday, before today's first dictation";
}

// A streak may end today or yesterday; a last dictation two days ago gives 0. It stops at the
// first gap, so days 0, 2 and 3 give 1. Order and repeats do not matter, as in {2, 1, 0, 0, 1},
// and a session dated tomorrow does not start a streak.
TEST(StatsSummary, TheStreakRunsUpToTodayOrYesterday) {
  const struct {
    std::vector<std::int64_t> days_back;
    std::uint32_t streak;
  } cases[] = {
      {{0, 1, 2}, 3}, {{1, 2}, 2}, {{2}, 0}, {{-1}, 0}, {{0, 2, 3}, 1}, {{2, 1, 0, 0, 1}, 3}, {{}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(summary_of(summary_days_back(c.days_back)).day_streak, c.streak)
        << ::testing::PrintToString(c.days_back);
  }
}

TEST(StatsSummary, TheHeatMapHoldsSeventyDaysEndingToday) {
  // The heat map index is 69 minus the age in days: an age of 69 lands at 0 and today at 69. Ages
  // 70 and -1 fall just outside either end.
  StatsStore store = summary_days_back({69, 70, -1, 6, 0});
  // The word counts are all different and their sums tell which sessions were included: 1 + 2 + 4
  // + 8 + 45 is 60 for the totals, and 1 + 8 + 45 is 54 for the heat map.
  store.sessions[0].words = 1;
  store.sessions[1].words = 2;
  store.sessions[2].words = 4;
  store.sessions[3].words = 8;
  store.sessions[4].words = 45;
  store.sessions[4].duration_ms = 15'000;
  const StatsSummary summary = summary_of(store);

  EXPECT_EQ(summary.heatmap_words[0], 1u) << "69 days old";
  EXPECT_EQ(summary.total_words, 60u) << "70 days old and tomorrow count in the totals only";
  std::uint64_t in_heatmap = 0;
  for (const std::uint64_t words : summary.heatmap_words) in_heatmap += words;
  EXPECT_EQ(in_heatmap, 54u);
  // The seven days also end today, so the session six days old is first and today's is last, with
  // zeros for the days between.
  EXPECT_THAT(summary.last7_words, ElementsAre(8, 0, 0, 0, 0, 0, 45));
  // Today's 45 words stand for 60 seconds, less the 15 seconds spoken.
  EXPECT_DOUBLE_EQ(summary.heatmap_time_saved[69], 45);
  EXPECT_DOUBLE_EQ(summary.last7_time_saved[6], 45);
  EXPECT_DOUBLE_EQ(summary.last7_time_saved[0], 8 / 45.0 * 60.0);
}

// The summary is taken before the extra sessions are added. They fall on today and carry 30 words
// each, so counting any one of them would alter the totals and today's figures.
TEST(StatsSummary, ClipsTransformsAndCloudInstructionsAreLeftOutAndBlankingChangesNothing) {
  StatsStore store = summary_days_back({0, 1});
  const StatsSummary before = summary_of(store);

  SessionRecord clip = summary_dictation(summary_now, 30);
  clip.clip = true;
  // This copy keeps the clip flag, as the sessions made by push_transform_session do.
  SessionRecord transform = clip;
  transform.transform = TransformOutput{TransformKind::Shorten, "short"};
  SessionRecord cloud = summary_dictation(summary_now, 30, 1'000);
  cloud.cloud_instruction = "Summarise";
  store.sessions.insert(store.sessions.end(), {clip, transform, cloud});
  EXPECT_EQ(summary_of(store), before);

  // The figures rest on the stored word counts and not on the texts. Counting words afresh from
  // the text would make the summary drop once the history is blanked.
  blank_history_texts(store);
  EXPECT_EQ(summary_of(store), before);
}

// Five different values are compared in a fixed order, so a counter copied into the wrong field is
// noticed.
TEST(StatsSummary, TheStatisticsStoresOwnCountersAreCopied) {
  StatsStore store;
  store.lifetime_emails_drafted = 1;
  store.lifetime_emails_sent = 2;
  store.lifetime_whatsapp_drafted = 3;
  store.lifetime_whatsapp_sent = 4;
  store.lifetime_snippets_expanded = 5;
  const StatsSummary summary = summary_of(store);
  EXPECT_EQ(std::vector<std::uint64_t>({summary.lifetime_emails_drafted, summary.lifetime_emails_sent,
                                        summary.lifetime_whatsapp_drafted, summary.lifetime_whatsapp_sent,
                                        summary.lifetime_snippets_expanded}),
            std::vector<std::uint64_t>({1, 2, 3, 4, 5}));
}

// Unix time of a local date and hour under an offset.
std::int64_t monthly_time(std::int64_t year, std::uint32_t month, std::uint32_t day, std::int64_t hour,
                          std::int32_t tz_offset_minutes = 0) {
  // The offset is added because this goes from local time to UTC. With -60, midnight on 1 March
  // 2025 becomes 23:00 UTC on 28 February.
  return days_from_civil(year, month, day) * summary_day + hour * 3'600 +
         60 * std::int64_t{tz_offset_minutes};
}

TEST(MonthlyStats, CountsTheDictationsAndLogsOfOneLocalMonth) {
  constexpr std::int32_t offset = -60;  // one hour east
  StatsStore store;
  // Four sessions of 225 words lie in March, two of them in its first and last local hour. The
  // other two lie in the hours just outside and have 1,000 words each, so a boundary that is off
  // by an hour shows clearly in the total of 900.
  store.sessions = {
      summary_dictation(monthly_time(2025, 3, 1, 0, offset), 225),  // first local hour of March
      summary_dictation(monthly_time(2025, 3, 1, 9, offset), 225),
      summary_dictation(monthly_time(2025, 3, 15, 9, offset), 225),
      summary_dictation(monthly_time(2025, 3, 31, 23, offset), 225, 0),  // last local hour
      summary_dictation(monthly_time(2025, 2, 28, 23, offset), 1'000),   // February locally
      summary_dictation(monthly_time(2025, 4, 1, 0, offset), 1'000),     // April locally
  };
  // This is the only speaking time in March: 300 seconds for 900 words gives 180 a minute. At 45 a
  // minute the words would take 1,200 seconds, so 900 are saved, or 300 for each of the three
  // days.
  store.sessions[3].duration_ms = 300'000;
  // The monthly figures come from the logged times and not from the lifetime counters, which are 0
  // in this store. Only the first email falls in March.
  store.email_activity_log = {static_cast<std::uint64_t>(monthly_time(2025, 3, 2, 8, offset)),
                              static_cast<std::uint64_t>(monthly_time(2025, 4, 2, 8, offset))};
  store.snippet_activity_log = {static_cast<std::uint64_t>(monthly_time(2025, 3, 31, 23, offset))};
  const OutsideStatsCounts outside{1, 2, 3, 4, 5, 6};

  const MonthlyStats march = monthly_stats_rows(store, 2025, 3, offset, outside);
  EXPECT_EQ(march.year, 2025);
  EXPECT_EQ(march.month, 3u);
  EXPECT_EQ(march.total_words, 900u);
  EXPECT_EQ(march.total_sessions, 4u);
  EXPECT_DOUBLE_EQ(march.total_speaking_secs, 300);
  EXPECT_EQ(march.avg_wpm, 180u);
  EXPECT_DOUBLE_EQ(march.time_saved_secs, 900);
  EXPECT_DOUBLE_EQ(march.avg_time_saved_secs, 300) << "three distinct local days";
  EXPECT_EQ(march.emails, 1u);
  EXPECT_EQ(march.whatsapp, 0u);
  EXPECT_EQ(march.snippets_expanded, 1u);
  // The outside counts carry no dates to filter by, so they are passed through unchanged.
  EXPECT_EQ(march.counts, outside);
}

TEST(MonthlyStats, AMonthOutsideTheCalendarCountsNothingAndIsEchoed) {
  // The store is not empty, so the zeros expected below are due to the month being out of range
  // and not to a lack of data.
  StatsStore store = summary_days_back({0, 40, 400});
  store.email_activity_log = {static_cast<std::uint64_t>(summary_now)};
  for (const std::uint32_t month : {0u, 13u}) {
    MonthlyStats expected;
    expected.year = 2025;
    expected.month = month;
    EXPECT_EQ(monthly_stats_rows(store, 2025, month, 0, {}), expected) << month;
  }
}

// JSON has no number for infinity or NaN. Both are placed in single fields and at the end of each
// time-saved array, with one finite value, 2.5, to show that its neighbours are still written as
// numbers.
TEST(StatsSummaryJson, WritesEveryFieldInOrderAndNonFiniteNumbersAsNull) {
  StatsSummary summary;
  summary.total_speaking_secs = std::numeric_limits<double>::infinity();
  summary.time_saved_secs = std::numeric_limits<double>::quiet_NaN();
  summary.heatmap_time_saved[69] = -std::numeric_limits<double>::infinity();
  summary.last7_time_saved[6] = std::numeric_limits<double>::quiet_NaN();
  summary.heatmap_time_saved[0] = 2.5;
  summary.lifetime.documents_generated = 9;
  // ordered_json keeps the keys in the order of the text. The plain json type sorts them by name,
  // which would make the order check below meaningless.
  const auto json = nlohmann::ordered_json::parse(serialize_stats_summary(summary));

  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_THAT(keys,
              ElementsAre("total_words", "total_sessions", "total_speaking_secs", "avg_wpm", "words_today",
                          "wpm_today", "day_streak", "time_saved_secs", "time_saved_today_secs",
                          "avg_time_saved_secs", "last7_words", "last7_time_saved", "heatmap_words",
                          "heatmap_time_saved", "lifetime_emails_drafted", "lifetime_emails_sent",
                          "lifetime_whatsapp_drafted", "lifetime_whatsapp_sent", "lifetime_snippets_expanded",
                          "lifetime_tasks_completed", "lifetime_cloud_actions", "lifetime_notes_created",
                          "lifetime_recordings_made", "lifetime_reference_docs_opened",
                          "lifetime_documents_generated"));
  EXPECT_TRUE(json["total_speaking_secs"].is_null());
  EXPECT_TRUE(json["time_saved_secs"].is_null());
  EXPECT_TRUE(json["heatmap_time_saved"][69].is_null());
  EXPECT_TRUE(json["last7_time_saved"][6].is_null());
  EXPECT_EQ(json["heatmap_time_saved"][0], 2.5);
  EXPECT_EQ(json["heatmap_words"].size(), 70u);
  EXPECT_EQ(json["last7_words"].size(), 7u);
  EXPECT_THAT(json["heatmap_words"], Each(0));
  EXPECT_EQ(json["lifetime_documents_generated"], 9);

  // The year is signed and the month is not checked when written, so -1 and 13 appear as given.
  MonthlyStats month;
  month.year = -1;
  month.month = 13;
  month.avg_time_saved_secs = std::numeric_limits<double>::quiet_NaN();
  month.counts.tasks_completed = 7;
  // Whole doubles keep a decimal part, 0.0, while integer fields print 0. The outside counts are
  // not written as one block: tasks_completed comes before emails, and the rest follow
  // snippets_expanded.
  EXPECT_EQ(serialize_monthly_stats(month),
            R"({"year":-1,"month":13,"total_words":0,"total_sessions":0,"total_speaking_secs":0.0,)"
            R"("avg_wpm":0,"time_saved_secs":0.0,"avg_time_saved_secs":null,"tasks_completed":7,"emails":0,)"
            R"("whatsapp":0,"snippets_expanded":0,"cloud_actions":0,"notes_created":0,"recordings_made":0,)"
            R"("reference_docs_opened":0,"documents_generated":0})");
}

}  // namespace
}  // namespace nuvra
