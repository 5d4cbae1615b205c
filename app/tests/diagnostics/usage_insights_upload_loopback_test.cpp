/*
 * Runs the monthly usage upload against an HTTP server on the loopback address and checks what is
 * sent and which month is recorded as done. A rig fills the statistics stores, opens the insights
 * store and sets the clock, and each test then triggers the upload and looks at the requests, the
 * log and the month both in memory and on disk. Two things can stop a send: a flag that lets one
 * process try once, and the recorded month, which lasts across launches. The insights store must
 * be opened before an upload can do anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/diagnostics/os_version.h"
#include "app/diagnostics/usage_insights_upload.h"
#include "app/tests/net/loopback_http_server.h"
#include "app/tests/support/captured_log.h"
#include "core/storage/file_names.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"

namespace nuvra {
namespace {

using test::CapturedLog;
using test::LoopbackHttpServer;
using test::plain_loopback;
using test::TemporaryFolder;

// 2025-03-10 12:00 UTC: February 2025 is the month to report.
constexpr std::uint64_t insights_now = 1'741'608'000;
// 2025-02-14 12:00 UTC, inside it.
constexpr std::uint64_t insights_february_time = 1'739'534'400;

// The store handle is given a plain function for its folder, which cannot carry a rig's path. This
// static holds the path instead, and the returned reference lets the rig assign it.
std::filesystem::path& insights_data_folder() {
  static std::filesystem::path folder;
  return folder;
}
std::filesystem::path current_insights_data_folder() { return insights_data_folder(); }

// The insights store and every store the statistics read, over a fresh data folder, a session and a
// note in February and in March, and a server that answers each post with `status`. Each upload() is
// a launch of its own, with a fresh once flag. One rig at a time.
struct InsightsUploadRig {
  InsightsUploadRig() {
    test::install_test_data_key();
    // The member data is already constructed when this body runs, so its path can be handed over
    // here, before the store is opened or saved.
    insights_data_folder() = data.path();
    clear_store_notices("usage_insights");
    StatsStore sessions;
    // Each session has 90 words in 60,000 ms, which makes 90 words per minute. The March one is
    // there to be left out of February's figures.
    for (const std::uint64_t ts : {insights_february_time, insights_now}) {
      SessionRecord session;
      session.ts_unix = ts;
      session.words = 90;
      session.duration_ms = 60'000;
      sessions.sessions.push_back(session);
    }
    stats.fill(std::move(sessions));
    NoteStore notes;
    // The lifetime count covers both months, so a report based on it would say 2 where the tests
    // expect 1 from the creation log.
    notes.lifetime_created = 2;
    notes.creation_log = {insights_february_time, insights_now};
    notes_handle.fill(std::move(notes));
  }
  // Notices live outside the rig, so they are cleared here as well as in the constructor and do
  // not carry over into the next test.
  ~InsightsUploadRig() { clear_store_notices("usage_insights"); }
  // The server's handler captures this, so a copied rig would have a handler tied to the original.
  InsightsUploadRig(const InsightsUploadRig&) = delete;
  InsightsUploadRig& operator=(const InsightsUploadRig&) = delete;

  // The store as start-up opens it from its file.
  void open_store() { store.fill(open_usage_insights_store(data / usage_insights_file_name)); }

  // The default options permit plain HTTP to the loopback server. A test that wants the program's
  // own rules passes HttpClientOptions{} instead.
  UsageInsightsUploadServices services(std::string service, HttpClientOptions options = plain_loopback) {
    return {.store = store,
            .stats = {stats, tasks, cloud_history, notes_handle, recordings, documents, templates},
            .clock = clock,
            .diagnostics_folder = diagnostics_dir(data.path()),
            .service_base_url = std::move(service),
            .http_options = std::move(options),
            .log = log.file()};
  }
  void upload(std::int32_t offset, bool enabled) {
    // A new flag for each call means that only the recorded month can hold back a second upload,
    // as after a restart.
    std::atomic<bool> ran{false};
    usage_insights_upload(ran, services(server.base_url()), offset, enabled);
  }

  std::optional<std::string> month_in_memory() {
    return store.read([](const UsageInsightsState& state) { return state.last_sent_month; }).value();
  }
  // Opens the file afresh and ignores the handle in memory, so it shows what a later launch would
  // find.
  std::optional<std::string> month_on_disk() const {
    return open_usage_insights_store(data / usage_insights_file_name).last_sent_month;
  }
  // The index is checked by at(), so asking for a request that never arrived throws and fails the
  // test.
  nlohmann::json posted_report(std::size_t index = 0) const {
    return nlohmann::json::parse(server.requests().at(index).body);
  }

  // Declared first, so the folder is created before the members that use it and removed after they
  // are gone.
  TemporaryFolder data;
  test::FakeClock clock{test::FakeClock::SleepMode::Advance, 0, insights_now};
  StoreHandle<UsageInsightsState> store{usage_insights_store, current_insights_data_folder};
  StoreHandle<StatsStore> stats{stats_store};
  StoreHandle<TaskStore> tasks{tasks_store};
  StoreHandle<CloudHistoryStore> cloud_history{cloud_history_store};
  StoreHandle<NoteStore> notes_handle{notes_store};
  StoreHandle<RecordingStore> recordings{recordings_store};
  StoreHandle<DocumentStore> documents{documents_store};
  StoreHandle<TemplateStore> templates{templates_store};
  // Atomic because the server's handler reads it outside the test's own thread while the test may
  // change it between uploads.
  std::atomic<int> status{200};
  CapturedLog log;
  // Last, so that it stops before what its handler reads goes away.
  LoopbackHttpServer server{[this](const httplib::Request&, httplib::Response& response) {
    response.status = status.load();
    // Never read, however long.
    response.set_content(std::string(64 * 1024, 'x'), "text/plain");
  }};
};

TEST(UsageInsightsUpload, PostsThePreviousMonthsFiguresAndMarksTheMonthOnASuccessfulAnswer) {
  // Any of these 2xx answers counts as delivered, with or without content being usual for it.
  for (const int answer : {200, 204}) {
    SCOPED_TRACE(answer);
    InsightsUploadRig rig;
    rig.status = answer;
    rig.open_store();

    rig.upload(0, true);

    const auto received = rig.server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/usage-insights");
    EXPECT_EQ(received[0].header("content-type"), "application/json");
    const nlohmann::json report = rig.posted_report();
    EXPECT_EQ(report["install_id"],
              test::read_bytes(diagnostics_dir(rig.data.path()) / install_id_file_name));
    EXPECT_EQ(report["app_version"], "0.1.0");
    // A system without a readable version must send null, so the expectation is built from the
    // same lookup.
    const std::optional<std::string> os = windows_version_string();
    EXPECT_EQ(report["os_version"], os ? nlohmann::json(*os) : nlohmann::json(nullptr));
    EXPECT_EQ(report["sent_at"], insights_now);
    EXPECT_EQ(report["year"], 2025);
    EXPECT_EQ(report["month"], 2);
    // February's alone: March's session and note stay out.
    EXPECT_EQ(report["total_sessions"], 1);
    EXPECT_EQ(report["total_words"], 90);
    // 90 words in 60 seconds. Had March's session been included, this would still be 90, but the
    // two totals above would have doubled.
    EXPECT_EQ(report["avg_wpm"], 90);
    EXPECT_EQ(report["notes_created"], 1);
    EXPECT_EQ(report["documents_generated"], 0);
    EXPECT_EQ(rig.month_in_memory(), "2025-02");
    EXPECT_EQ(rig.month_on_disk(), "2025-02");
    EXPECT_EQ(rig.log.text(), "");

    // A later launch in the same month finds it done.
    rig.upload(0, true);
    // This launch had a fresh flag, so it was the recorded month that prevented a second request.
    EXPECT_EQ(rig.server.requests().size(), 1u);
  }
}

TEST(UsageInsightsUpload, ARefusedOrUndeliveredReportLeavesTheMonthForTheNextLaunch) {
  // A redirect counts as a failure just like a client or server error.
  for (const int answer : {500, 400, 301}) {
    SCOPED_TRACE(answer);
    InsightsUploadRig rig;
    rig.status = answer;
    rig.open_store();

    rig.upload(0, true);

    EXPECT_EQ(rig.server.requests().size(), 1u);
    EXPECT_EQ(rig.month_in_memory(), std::nullopt);
    // The store is written only once a month is done, so a failed first upload leaves no file at
    // all.
    EXPECT_FALSE(std::filesystem::exists(rig.data / usage_insights_file_name));
    EXPECT_EQ(
        rig.log.text(),
        "[kovi] usage insights upload failed, will retry next launch: the service answered HTTP status " +
            std::to_string(answer) + "\n");

    // The next launch sends the same month again.
    rig.status = 200;
    rig.upload(0, true);
    ASSERT_EQ(rig.server.requests().size(), 2u);
    // The clock has not moved, so the retry must report February again.
    EXPECT_EQ(rig.posted_report(1)["month"], 2);
    EXPECT_EQ(rig.month_on_disk(), "2025-02");
  }
}

TEST(UsageInsightsUpload, SwitchedOffMarksTheMonthWithoutSendingAndSwitchingOnLaterSendsNothingForIt) {
  InsightsUploadRig rig;
  rig.open_store();

  rig.upload(0, false);

  EXPECT_TRUE(rig.server.requests().empty());
  // The month is recorded even though nothing was sent. This is what keeps a later switch-on from
  // sending figures for a month in which sending was off.
  EXPECT_EQ(rig.month_on_disk(), "2025-02");
  // Nothing was gathered for a report either.
  EXPECT_FALSE(std::filesystem::exists(diagnostics_dir(rig.data.path())));

  rig.upload(0, true);
  EXPECT_TRUE(rig.server.requests().empty());

  // The next month is reported again.
  rig.clock.set_unix_seconds(insights_now + 31 * 86'400);
  // The clock now stands 31 days later, on 10 April 2025, which makes March the previous month,
  // and nothing is recorded for it yet.
  rig.upload(0, true);
  ASSERT_EQ(rig.server.requests().size(), 1u);
  EXPECT_EQ(rig.posted_report()["month"], 3);
  EXPECT_EQ(rig.month_on_disk(), "2025-03");
  EXPECT_EQ(rig.log.text(), "");
}

TEST(UsageInsightsUpload, TheMonthReportedIsTheOneBeforeThePagesLocalMonth) {
  struct Case {
    const char* name;
    std::uint64_t now;
    std::int32_t offset;
    std::int32_t year;
    int month;
    const char* key;
  };
  // The offset is in minutes and is subtracted from UTC. With 300, 00:30 on 1 March becomes 19:30
  // on 28 February, so January is reported; with -60, 23:30 on 28 February becomes 00:30 on 1
  // March, so February is. In January both the month and the year step back.
  const Case cases[] = {
      {"January reports the previous December", 1'768'478'400 /* 2026-01-15 12:00 UTC */, 0, 2025, 12,
       "2025-12"},
      {"00:30 UTC on the 1st at UTC-5 is still the last day of February", 1'772'325'000 /* 2026-03-01 */, 300,
       2026, 1, "2026-01"},
      {"00:30 UTC on the 1st at UTC", 1'772'325'000, 0, 2026, 2, "2026-02"},
      {"23:30 UTC on the last day at UTC+1 is already March", 1'772'321'400 /* 2026-02-28 */, -60, 2026, 2,
       "2026-02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsightsUploadRig rig;
    // The time has to be set before the upload, which derives the month from the clock.
    rig.clock.set_unix_seconds(c.now);
    rig.open_store();

    rig.upload(c.offset, true);

    ASSERT_EQ(rig.server.requests().size(), 1u);
    const nlohmann::json report = rig.posted_report();
    EXPECT_EQ(report["year"], c.year);
    EXPECT_EQ(report["month"], c.month);
    // The recorded key pads the month to two digits, as in 2026-01, while the posted report
    // carries it as a plain number.
    EXPECT_EQ(rig.month_on_disk(), c.key);
  }
}

TEST(UsageInsightsUpload, OnlyTheFirstCallOfAProcessDoesAnythingEvenWhenItFailed) {
  InsightsUploadRig rig;
  rig.status = 500;
  rig.open_store();
  std::atomic<bool> ran{false};

  // The three calls share one flag. The first fails with a 500 and still uses it up, so neither
  // the recovered server nor the switched-off call changes anything afterwards.
  usage_insights_upload(ran, rig.services(rig.server.base_url()), 0, true);
  rig.status = 200;
  usage_insights_upload(ran, rig.services(rig.server.base_url()), 0, true);
  usage_insights_upload(ran, rig.services(rig.server.base_url()), 0, false);

  EXPECT_EQ(rig.server.requests().size(), 1u);
  // Had the third call run, it would have recorded the month without sending.
  EXPECT_EQ(rig.month_in_memory(), std::nullopt);
}

TEST(UsageInsightsUpload, AProcessWhoseStoreWasNeverOpenedDoesNothing) {
  InsightsUploadRig rig;
  std::atomic<bool> ran{false};

  // With an open store, a switched-off call would record the month. Here it finds no store but
  // still uses up the flag, so the second call does nothing even though the store is open by then.
  usage_insights_upload(ran, rig.services(rig.server.base_url()), 0, false);
  rig.open_store();
  usage_insights_upload(ran, rig.services(rig.server.base_url()), 0, true);

  EXPECT_TRUE(rig.server.requests().empty());
  EXPECT_EQ(rig.month_in_memory(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(rig.data / usage_insights_file_name));
}

TEST(UsageInsightsUpload, SendsNothingWithoutAServiceOrOverPlainHttpOutsideTests) {
  InsightsUploadRig rig;
  rig.open_store();
  std::atomic<bool> first{false};
  // A missing address is no failure: nothing is logged and the month stays open.
  usage_insights_upload(first, rig.services(""), 0, true);
  EXPECT_EQ(rig.month_in_memory(), std::nullopt);
  EXPECT_EQ(rig.log.text(), "");

  // The program's own options take only verified HTTPS.
  std::atomic<bool> second{false};
  // The server is running and would answer, so an empty request list shows that the plain HTTP
  // address was turned down before anything was sent.
  usage_insights_upload(second, rig.services(rig.server.base_url(), HttpClientOptions{}), 0, true);
  EXPECT_TRUE(rig.server.requests().empty());
  EXPECT_EQ(rig.month_in_memory(), std::nullopt);
  EXPECT_TRUE(rig.log.text().starts_with("[kovi] usage insights upload failed, will retry next launch: "))
      << rig.log.text();
}

TEST(UsageInsightsUpload, AnUnreachableServiceLeavesTheMonthWithOneLine) {
  std::string closed_url;
  {
    // The server exists only to obtain a port. Leaving the block stops it, so the saved address
    // has nothing listening behind it.
    LoopbackHttpServer closed([](const httplib::Request&, httplib::Response&) {});
    closed_url = closed.base_url();
  }
  InsightsUploadRig rig;
  rig.open_store();
  std::atomic<bool> ran{false};

  usage_insights_upload(ran, rig.services(closed_url), 0, true);

  EXPECT_EQ(rig.month_in_memory(), std::nullopt);
  const std::string text = rig.log.text();
  EXPECT_TRUE(text.starts_with("[kovi] usage insights upload failed, will retry next launch: ")) << text;
  // The reason at the end of the message is not fixed here, but it must not spread over more than
  // one line.
  EXPECT_EQ(std::ranges::count(text, '\n'), 1) << text;
}

}  // namespace
}  // namespace nuvra
