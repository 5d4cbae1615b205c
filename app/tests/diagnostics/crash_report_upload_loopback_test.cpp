#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/diagnostics/crash_report_upload.h"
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

std::set<std::string> entry_names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

std::size_t line_count(const std::string& text) {
  return static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

TEST(CrashReportUploadLoopback, PostsEachReportAsItStandsAndDeletesItOnASuccessfulAnswer) {
  for (const int status : {200, 202, 204}) {
    TemporaryFolder data;
    const std::string report = R"({"install_id":"0123456789abcdef","kind":"panic","note":"é"})";
    write_bytes(data / "1700000000-00ab00cd00ef0012.json", report);
    write_bytes(data / "notes.txt", "not a report");
    LoopbackHttpServer server(
        [&](const httplib::Request&, httplib::Response& response) { response.status = status; });
    CapturedLog log;

    // A base address with a trailing slash still reaches "/crash-report".
    crash_report_upload(true, data.path(), server.base_url() + "/", plain_loopback, log.file());

    const auto received = server.requests();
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
    write_bytes(data / "1700000000-00ab00cd00ef0012.json", "{}");
    LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
      response.status = status;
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
  write_bytes(data / "1-0000000000000001.json", R"({"n":1})");
  write_bytes(data / "2-0000000000000002.json", R"({"n":2,"refuse":true})");
  write_bytes(data / "3-0000000000000003.json", R"({"n":3})");
  write_bytes(data / "4-0000000000000004.json", R"({"n":4,"refuse":true})");
  LoopbackHttpServer server([](const httplib::Request& request, httplib::Response& response) {
    response.status = request.body.find("refuse") == std::string::npos ? 200 : 503;
  });
  CapturedLog log;

  crash_report_upload(true, data.path(), server.base_url(), plain_loopback, log.file());

  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_EQ(entry_names(data.path()),
            (std::set<std::string>{"2-0000000000000002.json", "4-0000000000000004.json"}));
  EXPECT_EQ(line_count(log.text()), 2u) << log.text();
}

TEST(CrashReportUploadLoopback, KeepsEveryReportWithOneLineEachWhenTheServiceIsUnreachable) {
  std::string closed_url;
  {
    LoopbackHttpServer server([](const httplib::Request&, httplib::Response&) {});
    closed_url = server.base_url();
  }
  TemporaryFolder data;
  write_bytes(data / "1-0000000000000001.json", "{}");
  write_bytes(data / "2-0000000000000002.json", "{}");
  write_bytes(data / "3-.json", "{}");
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
  write_bytes(outside / "secret.txt", "not for the service");
  TemporaryFolder data;
  std::filesystem::create_symlink(outside / "secret.txt", data / "1-0000000000000001.json");
  write_bytes(data / "2-0000000000000002.json", "\xff\xfe not UTF-8");
  std::filesystem::create_directories(data / "3-0000000000000003.json");
  write_bytes(data / "4-0000000000000004.json", "{}");
  LoopbackHttpServer server(
      [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  CapturedLog log;

  crash_report_upload(true, data.path(), server.base_url(), plain_loopback, log.file());

  const auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].body, "{}");
  EXPECT_EQ(entry_names(data.path()),
            (std::set<std::string>{"1-0000000000000001.json", "2-0000000000000002.json",
                                   "3-0000000000000003.json"}));
  EXPECT_EQ(log.text(), "");
}

TEST(CrashReportUploadLoopback, RefusesPlainHttpOutsideTests) {
  TemporaryFolder data;
  write_bytes(data / "1-0000000000000001.json", "{}");
  LoopbackHttpServer server(
      [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  CapturedLog log;

  crash_report_upload(true, data.path(), server.base_url(), HttpClientOptions{}, log.file());

  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(entry_names(data.path()), std::set<std::string>{"1-0000000000000001.json"});
  EXPECT_EQ(line_count(log.text()), 1u);
}

}  // namespace
}  // namespace nuvra
