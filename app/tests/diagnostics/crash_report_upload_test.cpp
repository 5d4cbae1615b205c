/*
 * Checks which files the crash report upload removes from a folder of pending reports, without a
 * real service being contacted. The first two tests fill a temporary folder with the same mix of
 * entries, run the upload, and compare the names left behind. Sending switched off deletes the
 * reports, while sending switched on without an address leaves them in place. The last test covers
 * a folder that does not exist.
 */
#include "app/diagnostics/crash_report_upload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;
using test::write_bytes;

std::set<std::string> entry_names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Reports and things that are not reports, side by side.
void fill_pending_folder(const std::filesystem::path& pending) {
  write_bytes(pending / "1700000000-00ab00cd00ef0012.json", R"({"kind":"panic"})");
  // An empty fingerprint leaves nothing after the dash, yet the name still ends in .json, so it is
  // deleted like a full one.
  write_bytes(pending / "1700000001-.json", R"({"kind":"worker_exit"})");
  write_bytes(pending / "notes.txt", "kept");
  write_bytes(pending / "report.json.bak", "kept");
  write_bytes(pending / ".json", "no extension: kept");
  // A directory with a matching extension must survive, so the extension alone cannot decide.
  std::filesystem::create_directories(pending / "folder.json");
}

TEST(CrashReportUpload, SwitchedOffDeletesEveryJsonFileUnsentAndLeavesTheRest) {
  TemporaryFolder data;
  fill_pending_folder(data.path());
  // Switched off, the service address does not matter: nothing is sent even where one is set.
  for (const char* service : {"", "https://127.0.0.1:9"}) {
    crash_report_upload(false, data.path(), service, HttpClientOptions{}, stderr);
  }

  EXPECT_EQ(entry_names(data.path()),
            (std::set<std::string>{"notes.txt", "report.json.bak", ".json", "folder.json"}));
}

TEST(CrashReportUpload, WithoutAServiceAddressKeepsEveryReport) {
  TemporaryFolder data;
  fill_pending_folder(data.path());
  const auto before = entry_names(data.path());

  crash_report_upload(true, data.path(), "", HttpClientOptions{}, stderr);

  EXPECT_EQ(entry_names(data.path()), before);
}

TEST(CrashReportUpload, AMissingFolderIsNoError) {
  TemporaryFolder data;
  crash_report_upload(false, data / "missing", "", HttpClientOptions{}, stderr);
  crash_report_upload(true, data / "missing", "https://127.0.0.1:9", HttpClientOptions{}, stderr);
  // Neither call may create the folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(data / "missing"));
}

}  // namespace
}  // namespace nuvra
