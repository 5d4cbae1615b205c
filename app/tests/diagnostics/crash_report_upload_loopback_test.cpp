/*
 * Drives crash_report_upload over real HTTP against a loopback server and checks the requests
 * received, the files left in the folder and the log text. A test fills a temporary folder, starts
 * a server whose handler picks the answer, and then runs the upload. Together the tests fix what
 * happens to a pending file: deleted once accepted, kept with one log line when the upload fails,
 * deleted unsent when its content is no report. Entries that are not regular report files stay,
 * without a log line. The checks follow the call directly, so the upload must be finished when it
 * returns.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/diagnostics/crash_report_upload.h"
#include "app/diagnostics/diagnostic_report.h"
#include "app/tests/net/loopback_http_server.h"
#include "app/tests/support/captured_log.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::CapturedLog;
using test::LoopbackHttpServer;
using test::TemporaryFolder;
using test::write_bytes;

using test::plain_loopback;

// Directory iteration has no fixed order, so the names go into a set, which compares equal however
// they were listed. Links and subfolders are listed too, but not entered.
std::set<std::string> entry_names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Counts line endings, so a last line without its newline would not be counted.
std::size_t line_count(const std::string& text) {
  return static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

// A report as the program writes it; the feature tells reports apart.
std::string pending_report_json(std::string feature) {
  // Only the feature varies, so two reports differ in size by exactly the difference of their
  // features, as long as these need no JSON escaping. The size limit test depends on this.
  DiagnosticReport report;
  report.install_id = "0123456789abcdef";
  report.timestamp = 1'700'000'000;
  report.app_version = "0.1.0";
  report.mac_arch = "x86_64";
  report.feature = std::move(feature);
  report.stage = "idle";
  report.fingerprint = "00ab00cd00ef0012";
  report.backtrace_frames = {"nuvra::run"};
  // The result is dereferenced unchecked, so the feature must be text that can be serialised.
  return *diagnostic_report_json(report);
}

TEST(CrashReportUploadLoopback, PostsEachReportAsItStandsAndDeletesItOnASuccessfulAnswer) {
  for (const int status : {200, 202, 204}) {
    TemporaryFolder data;
    // The accented letter takes two bytes in UTF-8, so the comparison of bodies below would also
    // notice a change of encoding on the way.
    const std::string report = pending_report_json("dictation café");
    write_bytes(data / "1700000000-00ab00cd00ef0012.json", report);
    // Its name is not that of a report, so it must be neither sent, deleted nor logged.
    write_bytes(data / "notes.txt", "not a report");
    LoopbackHttpServer server(
        [&](const httplib::Request&, httplib::Response& response) { response.status = status; });
    CapturedLog log;

    // A base address with a trailing slash still reaches "/crash-report".
    crash_report_upload(true, data.path(), server.base_url() + "/", plain_loopback, log.file());

    const auto received = server.requests();
    // An assertion that stops the test, because the lines below index the first request.
    ASSERT_EQ(received.size(), 1u) << status;
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/crash-report");
    EXPECT_EQ(received[0].header("content-type"), "application/json");
    EXPECT_EQ(received[0].body, report);
    EXPECT_EQ(entry_names(data.path()), std::set<std::string>{"notes.txt"}) << status;
    EXPECT_EQ(log.text(), "");
  }
}

TEST(CrashReportUploadLoopback, KeepsTheReportAndLogsOneLineWhenTheServiceRefusesIt) {
  for (const int status : {500, 400, 301}) {
    TemporaryFolder data;
    write_bytes(data / "1700000000-00ab00cd00ef0012.json", pending_report_json("dictation"));
    LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      // A redirect counts as a refusal and is not followed: the log must name status 301 itself,
      // not the outcome of a second request to the other host.
      if (status == 301) response.set_header("Location", "https://elsewhere.example/");
    });
    CapturedLog log;

    crash_report_upload(true, data.path(), server.base_url(), plain_loopback, log.file());

    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(entry_names(data.path()), std::set<std::string>{"1700000000-00ab00cd00ef0012.json"}) << status;
    EXPECT_EQ(log.text(),
              "[kovi] crash report upload failed, will retry next launch: the service answered HTTP status " +
                  std::to_string(status) + "\n");
  }
}

TEST(CrashReportUploadLoopback, DeletesOnlyTheReportsTheServiceAccepted) {
  TemporaryFolder data;
  write_bytes(data / "1-0000000000000001.json", pending_report_json("one"));
  write_bytes(data / "2-0000000000000002.json", pending_report_json("two refuse"));
  write_bytes(data / "3-0000000000000003.json", pending_report_json("three"));
  write_bytes(data / "4-0000000000000004.json", pending_report_json("four refuse"));
  LoopbackHttpServer server([](const httplib::Request& request, httplib::Response& response) {
    // The answer depends on the body, not on the order of arrival. Refused and accepted reports
    // alternate, so the third is sent only if the refusal of the second does not end the run.
    response.status = request.body.find("refuse") == std::string::npos ? 200 : 503;
  });
  CapturedLog log;

  crash_report_upload(true, data.path(), server.base_url(), plain_loopback, log.file());

  // Four requests for four files: a refused report is not tried again within the same call.
  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_EQ(entry_names(data.path()),
            (std::set<std::string>{"2-0000000000000002.json", "4-0000000000000004.json"}));
  EXPECT_EQ(line_count(log.text()), 2u) << log.text();
}

TEST(CrashReportUploadLoopback, KeepsEveryReportWithOneLineEachWhenTheServiceIsUnreachable) {
  // The server picks its address when it starts. Leaving the inner scope destroys it, which leaves
  // a well-formed address where nothing listens any more.
  std::string closed_url;
  {
    LoopbackHttpServer server([](const httplib::Request&, httplib::Response&) {});
    closed_url = server.base_url();
  }
  TemporaryFolder data;
  write_bytes(data / "1-0000000000000001.json", pending_report_json("one"));
  write_bytes(data / "2-0000000000000002.json", pending_report_json("two"));
  // A name with nothing after the dash still counts as a report, which is why three log lines are
  // expected below.
  write_bytes(data / "3-.json", pending_report_json("three"));
  const auto before = entry_names(data.path());
  CapturedLog log;

  crash_report_upload(true, data.path(), closed_url, plain_loopback, log.file());

  EXPECT_EQ(entry_names(data.path()), before);
  const std::string text = log.text();
  EXPECT_EQ(line_count(text), 3u) << text;
  EXPECT_TRUE(text.starts_with("[kovi] crash report upload failed, will retry next launch: ")) << text;
}

TEST(CrashReportUploadLoopback, SendsOnlyTheFoldersOwnReadableTextFiles) {
  TemporaryFolder outside;
  // The link's target holds a valid report, so its content gives no reason to hold it back: only
  // being a link keeps it from being sent.
  write_bytes(outside / "secret.txt", pending_report_json("not for the service"));
  TemporaryFolder data;
  std::filesystem::create_symlink(outside / "secret.txt", data / "1-0000000000000001.json");
  // A folder with a report's name is passed over as well, and must not stop the file that sorts
  // after it.
  std::filesystem::create_directories(data / "3-0000000000000003.json");
  const std::string report = pending_report_json("dictation");
  write_bytes(data / "4-0000000000000004.json", report);
  LoopbackHttpServer server(
      [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  CapturedLog log;

  crash_report_upload(true, data.path(), server.base_url(), plain_loopback, log.file());

  const auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].body, report);
  EXPECT_EQ(entry_names(data.path()),
            (std::set<std::string>{"1-0000000000000001.json", "3-0000000000000003.json"}));
  // Skipped entries are neither failures nor discards, so they leave no line.
  EXPECT_EQ(log.text(), "");
}

// Anything else in the folder (planted there, or a file damaged on disk) would be posted to the
// service as it stands, and a huge one read whole: it is deleted unsent instead, once and for all.
TEST(CrashReportUploadLoopback, DeletesUnsentWhatIsTooLargeOrNotAReport) {
  // Its feature, "dictation", is 9 bytes long, hence the 9 below: the padding replaces those
  // bytes. If this report had 300 bytes, the other fields would take 291, and a feature of the
  // limit minus 291 bytes fills the limit exactly.
  const std::string report = pending_report_json("dictation");
  // The feature pads a real report to exactly the largest size that is sent, and one byte beyond.
  const std::string largest =
      pending_report_json(std::string(max_pending_report_bytes - report.size() + 9, 'f'));
  ASSERT_EQ(largest.size(), max_pending_report_bytes);
  const std::string too_large =
      pending_report_json(std::string(max_pending_report_bytes - report.size() + 10, 'f'));
  std::string extra_key = report;
  // Inserts before the closing brace, so the text must end with it, without a newline. The result
  // is still valid JSON and differs from a report only by the additional key.
  extra_key.insert(extra_key.size() - 1, R"(,"dictated":"the user's words")");
  std::string unknown_kind = report;
  // The 14 is the length of the text searched for, as is the 20 used for the erased key. Both
  // searches expect JSON without spaces; if the text were not found, replace and erase would
  // throw.
  unknown_kind.replace(unknown_kind.find(R"("kind":"panic")"), 14, R"("kind":"other")");
  std::string missing_key = report;
  missing_key.erase(missing_key.find(R"("mac_arch":"x86_64",)"), 20);
  struct Case {
    const char* name;
    std::string content;
    const char* discarded;  // null: sent
  };
  const Case cases[] = {
      {"a report of the largest size", largest, nullptr},
      {"a report a byte larger", too_large, "larger than 1 MiB"},
      {"a large file of anything", std::string(3 * max_pending_report_bytes, '\xff'), "larger than 1 MiB"},
      {"not UTF-8", "\xff\xfe not UTF-8", "not a report"},
      {"not JSON", "the user's words", "not a report"},
      {"other JSON", R"({"text":"the user's words"})", "not a report"},
      {"a report with a key of no report", extra_key, "not a report"},
      {"a report of an unknown kind", unknown_kind, "not a report"},
      {"a report without one of its keys", missing_key, "not a report"},
      {"empty", "", "not a report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder data;
    write_bytes(data / "1-0000000000000001.json", c.content);
    LoopbackHttpServer server(
        [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    CapturedLog log;

    crash_report_upload(true, data.path(), server.base_url(), plain_loopback, log.file());

    // Holds for both outcomes, since the one report that is sent is answered with 200 and then
    // deleted too.
    EXPECT_TRUE(entry_names(data.path()).empty());
    if (c.discarded == nullptr) {
      ASSERT_EQ(server.requests().size(), 1u);
      // A plain comparison inside EXPECT_TRUE keeps a failure from printing two bodies of a
      // megabyte each.
      EXPECT_TRUE(server.requests()[0].body == c.content);
      EXPECT_EQ(log.text(), "");
    } else {
      EXPECT_TRUE(server.requests().empty());
      EXPECT_EQ(log.text(), "[kovi] crash report discarded unsent: " + std::string(c.discarded) + "\n");
    }
  }
}

TEST(CrashReportUploadLoopback, RefusesPlainHttpOutsideTests) {
  TemporaryFolder data;
  write_bytes(data / "1-0000000000000001.json", pending_report_json("dictation"));
  LoopbackHttpServer server(
      [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  CapturedLog log;

  // Default options in place of plain_loopback are the only difference from the other tests. The
  // server is running, so receiving no request means the client refused the address before
  // connecting. That counts as a failed upload: the report is kept and one line is logged.
  crash_report_upload(true, data.path(), server.base_url(), HttpClientOptions{}, log.file());

  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(entry_names(data.path()), std::set<std::string>{"1-0000000000000001.json"});
  EXPECT_EQ(line_count(log.text()), 1u);
}

}  // namespace
}  // namespace nuvra
