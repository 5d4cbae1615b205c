/*
 * Tests the retention pass, which blanks the content of old sessions but keeps their records and
 * counts, and the daily thread that repeats it. A pass works on a filled handle, takes the present
 * time from the fixture's clock and saves afterwards, even when nothing was blanked. The period
 * comes from a settings snapshot, with nullopt meaning that sessions are kept indefinitely.
 */
#include "app/records/history_retention.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/tests/records/record_handle_test.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_notices.h"

namespace nuvra {
namespace {

using test::notices_of;
using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr std::uint64_t retention_now = 1'700'000'000;  // the fixture's clock
// In seconds, like the session stamps: 30 * 86'400 = 2'592'000.
constexpr std::uint64_t retention_thirty_days = 2'592'000;
constexpr std::uint64_t retention_day = 86'400;

// The 2 is the word count, which a pass must leave in place while it blanks the text.
SessionRecord retention_session(std::uint64_t ts_unix, std::string text) {
  return {ts_unix, 2, 900, 9, std::move(text), "Notepad", "Work", std::nullopt, false, std::nullopt};
}

std::vector<std::string> retention_texts(const StatsStore& store) {
  std::vector<std::string> texts;
  for (const SessionRecord& session : store.sessions) texts.push_back(session.text);
  return texts;
}

class HistoryRetentionTest : public test::RecordHandleTest<StatsStore> {
 protected:
  HistoryRetentionTest() : RecordHandleTest(stats_store) {}

  // Sessions exactly thirty days old, a second older, and stamped a day ahead of the clock, with one
  // counter that retention must leave alone.
  void fill_sessions() {
    StatsStore store;
    store.sessions = {retention_session(retention_now - retention_thirty_days, "exact"),
                      retention_session(retention_now - retention_thirty_days - 1, "older"),
                      retention_session(retention_now + retention_day, "ahead")};
    store.lifetime_emails_drafted = 4;
    handle.fill(store);
  }
};

TEST_F(HistoryRetentionTest, AnUnfilledHandleIsLeftAloneAndNothingIsWritten) {
  // The pass must not fill the handle itself, since saving a store that was never loaded would put
  // an empty one on disk.
  apply_history_retention(handle, clock, retention_thirty_days);
  EXPECT_FALSE(handle.is_initialized());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(HistoryRetentionTest, APassBlanksWhatIsOlderThanTheRetentionAndSaves) {
  fill_sessions();
  apply_history_retention(handle, clock, retention_thirty_days);

  const StatsStore stored = on_disk();
  EXPECT_EQ(stored, in_memory());
  // Only an age above the limit counts: 2'592'000 seconds is kept and 2'592'001 is blanked. The
  // session stamped ahead guards against unsigned arithmetic, where now minus its stamp would wrap
  // round to a huge age.
  EXPECT_THAT(retention_texts(stored), ElementsAre("exact", "", "ahead"));
  // The blanked session keeps its place at index 1; its text becomes empty and its app is cleared.
  EXPECT_EQ(stored.sessions.at(1).app, std::nullopt);
  EXPECT_EQ(stored.sessions.at(1).words, 2u) << "the statistics keep their numbers";
  EXPECT_EQ(stored.lifetime_emails_drafted, 4u);
}

TEST_F(HistoryRetentionTest, AnIndefiniteRetentionBlanksNothingButStillWrites) {
  fill_sessions();
  apply_history_retention(handle, clock, std::nullopt);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_THAT(retention_texts(on_disk()), ElementsAre("exact", "older", "ahead"));

  const std::string before = file_bytes();
  apply_history_retention(handle, clock, std::nullopt);
  EXPECT_NE(file_bytes(), before) << "written again though nothing changed";
}

TEST_F(HistoryRetentionTest, AFailedSaveKeepsTheBlankingInMemoryAndOnlyTheNoticeTellsIt) {
  fill_sessions();
  std::filesystem::create_directories(path);  // a folder where stats.json belongs

  apply_history_retention(handle, clock, retention_thirty_days);

  // The blanking stays in memory although the write failed, so memory and disk may differ until a
  // later save succeeds.
  EXPECT_THAT(retention_texts(in_memory()), ElementsAre("exact", "", "ahead"));
  EXPECT_THAT(notices_of("stats"), ElementsAre(StartsWith("write failed: ")));
}

TEST_F(HistoryRetentionTest, ThePeriodIsTheHistorySettingOfAFreshSnapshot) {
  Settings settings;
  settings.history_retention = HistoryRetention::ThreeMonths;
  // The cloud setting gets a different value, so that reading the wrong field would give another
  // period.
  settings.cloud_history_retention = HistoryRetention::OneYear;
  const auto snapshot = [&] { return settings; };
  // Three months count as 90 days: 90 * 86'400 = 7'776'000 seconds.
  EXPECT_EQ(history_retention_period(snapshot), 7'776'000u);
  settings.history_retention = HistoryRetention::Indefinite;
  EXPECT_EQ(history_retention_period(snapshot), std::nullopt);
}

// Each daily pass runs at the clock's time after its sleep and with the setting as it is then.
TEST_F(HistoryRetentionTest, TheDailyThreadReadsTheSettingAgainAtEachPass) {
  StatsStore store;
  // The second pass comes two days after the start. By then the first session is 32 days old and
  // is blanked, while the second is exactly 30 days old and is kept.
  store.sessions = {retention_session(retention_now - retention_thirty_days, "thirty days at the start"),
                    retention_session(retention_now - retention_thirty_days + 2 * retention_day,
                                      "thirty days at the second pass")};
  handle.fill(store);
  Settings settings;
  settings.history_retention = HistoryRetention::Indefinite;
  std::stop_source stop;
  int passes = 0;
  const auto snapshot = [&] {
    // The thread function runs on the test's own thread, so the stop has to come from inside a
    // callback. Requested while the second pass reads its setting, it lets that pass finish and
    // save, and prevents a third sleep.
    if (++passes == 2) {
      settings.history_retention = HistoryRetention::ThirtyDays;
      stop.request_stop();
    }
    return settings;
  };

  history_retention_thread(handle, clock, snapshot, stop.get_token());

  // Sleeps are in milliseconds, one day each. Two sleeps for two passes show that the thread
  // sleeps before its first pass too.
  EXPECT_EQ(clock.sleeps(), (std::vector<std::uint64_t>{86'400'000, 86'400'000}));
  EXPECT_THAT(retention_texts(on_disk()), ElementsAre("", "thirty days at the second pass"));
}

}  // namespace
}  // namespace nuvra
