/*
 * Checks the statistics at two levels, both at the same fixed time. The first test calls the
 * summary and monthly functions directly on separate store handles, before and after they are
 * filled, to show which counter or log each number comes from. The fixture after it sends named
 * commands with JSON arguments through a rig whose stats store holds two sessions, and reads the
 * parsed answers.
 */
#include "app/commands/stats_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/tests/commands/command_rig.h"
#include "core/time/civil_date.h"

namespace nuvra {
namespace {

// 2025-03-10 12:00 UTC.
constexpr std::uint64_t stats_command_now = 1'741'608'000;

// Each store a statistic reads, on its own and unfilled until the test fills it. Nothing is saved.
struct StatsSourceHandles {
  // Filled by position. After the stats store, the order is also that of the numbers in
  // OutsideStatsCounts: tasks, cloud, notes, recordings, documents, templates.
  StatsSources sources() { return {stats, tasks, cloud_history, notes, recordings, documents, templates}; }

  StoreHandle<StatsStore> stats{stats_store};
  StoreHandle<TaskStore> tasks{tasks_store};
  StoreHandle<CloudHistoryStore> cloud_history{cloud_history_store};
  StoreHandle<NoteStore> notes{notes_store};
  StoreHandle<RecordingStore> recordings{recordings_store};
  StoreHandle<DocumentStore> documents{documents_store};
  StoreHandle<TemplateStore> templates{templates_store};
};

TEST(StatsRecords, StoresThatAreNotOpenCountZeroAndTheOthersTheirCounters) {
  StatsSourceHandles handles;
  test::FakeClock clock{test::FakeClock::SleepMode::Advance, 0, stats_command_now};
  EXPECT_EQ(current_stats_summary(handles.sources(), clock, 0), StatsSummary{});
  EXPECT_EQ(compute_monthly_stats(handles.sources(), 2025, 3, 0).counts, OutsideStatsCounts{});

  // The lifetime counters run from 1 to 6 across the stores so that two swapped sources would
  // show. The second note lies 40 days back, on 29 January, and so falls outside March.
  handles.tasks.fill(TaskStore{{}, 1, {stats_command_now}});
  handles.notes.fill(NoteStore{{}, 3, {stats_command_now, stats_command_now - 40 * 86'400}});
  RecordingStore recordings;
  recordings.lifetime_created = 4;
  recordings.creation_log = {stats_command_now};
  handles.recordings.fill(std::move(recordings));
  DocumentStore documents;
  documents.lifetime_opened = 5;
  handles.documents.fill(std::move(documents));
  TemplateStore templates;
  templates.lifetime_generated = 6;
  templates.generated_log = {stats_command_now, stats_command_now};
  handles.templates.fill(std::move(templates));
  CloudHistoryStore cloud;
  cloud.lifetime_actions = 2;
  cloud.actions_by_month = {{"2025-03", 4}, {"2025-05", 9}};
  handles.cloud_history.fill(std::move(cloud));

  EXPECT_EQ(current_stats_summary(handles.sources(), clock, 0).lifetime,
            (OutsideStatsCounts{1, 2, 3, 4, 5, 6}));
  // Monthly numbers come from the logs and not from the lifetime counters: one of the two logged
  // notes is in March, documents have only a lifetime counter and give 0, and the cloud's 4 is the
  // "2025-03" entry although its lifetime counter says 2.
  EXPECT_EQ(compute_monthly_stats(handles.sources(), 2025, 3, 0).counts,
            (OutsideStatsCounts{1, 4, 1, 1, 0, 2}));
  EXPECT_EQ(compute_monthly_stats(handles.sources(), 2025, 4, 0).counts, OutsideStatsCounts{});
  // A month that does not exist counts nothing and is no error.
  EXPECT_EQ(compute_monthly_stats(handles.sources(), 2025, 13, 0).counts, OutsideStatsCounts{});
}

class StatsCommandsTest : public ::testing::Test {
 protected:
  StatsCommandsTest() {
    // The clock has to stand at the sessions' day, or words_today and day_streak would be counted
    // from another date.
    rig.clock.set_unix_seconds(stats_command_now);
    StatsStore store;
    // One session today and one yesterday, each 45 words in 30 seconds, with texts that differ so
    // that one can be picked out for deletion.
    for (const std::uint64_t back : {0, 1}) {
      SessionRecord session;
      session.ts_unix = stats_command_now - back * 86'400;
      session.words = 45;
      session.duration_ms = 30'000;
      session.text = "dictated " + std::to_string(back);
      store.sessions.push_back(std::move(session));
    }
    rig.state.records.stats.fill(std::move(store));
  }

  // A rejection is recorded with its text but does not stop the helper, which goes on to parse the
  // reply.
  nlohmann::json answer(std::string_view name, std::string_view arguments) {
    const CommandReply reply = rig.call(name, arguments);
    EXPECT_FALSE(reply.rejected) << name << ": " << reply.json;
    return nlohmann::json::parse(reply.json);
  }

  test::CommandRig rig;
};

TEST_F(StatsCommandsTest, TheHubsStatisticsComeThroughTheDispatcher) {
  // Both sessions give 90 words in 60 seconds, so 90 words a minute, and two days in a row make
  // the streak 2. At noon UTC an hour's offset either way leaves each session on its own day.
  const nlohmann::json summary = answer("get_stats", R"({"tzOffsetMinutes": -60})");
  EXPECT_EQ(summary["total_words"], 90);
  EXPECT_EQ(summary["words_today"], 45);
  EXPECT_EQ(summary["day_streak"], 2);
  EXPECT_EQ(summary["avg_wpm"], 90);
  EXPECT_EQ(summary["time_saved_secs"], 60.0);
  EXPECT_EQ(summary["lifetime_notes_created"], 1) << "the rig's notes store";
  EXPECT_EQ(summary["lifetime_cloud_actions"], 1);

  // The entry is named by its time, the same second as stats_command_now, together with its text.
  // Deleting and clearing take away texts and leave the sessions, which is why the summary
  // afterwards has to be equal.
  EXPECT_EQ(answer("delete_history_entry", R"({"tsUnix": 1741608000, "text": "dictated 0"})"), true);
  EXPECT_EQ(answer("clear_history", "{}"), nullptr);
  const nlohmann::json after = answer("get_stats", R"({"tzOffsetMinutes": -60})");
  EXPECT_EQ(after, summary) << "blanked texts keep their numbers";

  const nlohmann::json march =
      answer("get_monthly_stats", R"({"year": 2025, "month": 3, "tzOffsetMinutes": 0})");
  EXPECT_EQ(march["total_sessions"], 2);
  // The 60 seconds saved in all, spread over two sessions.
  EXPECT_EQ(march["avg_time_saved_secs"], 30.0);
  const nlohmann::json thirteenth =
      answer("get_monthly_stats", R"({"year": 2025, "month": 13, "tzOffsetMinutes": 0})");
  EXPECT_EQ(thirteenth["month"], 13);
  EXPECT_EQ(thirteenth["total_sessions"], 0);

  // Month 13 is answered with zeros, but a negative month is refused as an argument.
  EXPECT_TRUE(rig.call("get_monthly_stats", R"({"year": 2025, "month": -1, "tzOffsetMinutes": 0})").rejected);
}

}  // namespace
}  // namespace nuvra
