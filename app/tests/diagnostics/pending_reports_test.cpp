/*
 * Checks how a crash report becomes a file in the pending folder. The file name comes from the
 * report's timestamp and fingerprint, and the content is the report's JSON. Most tests pass the
 * folder explicitly; the last one goes through the environment and the clock to check the default
 * location. Saving returns no result, so the tests judge it by what is on disk afterwards.
 */
#include "app/diagnostics/pending_reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/diagnostics/installed_memory.h"
#include "app/diagnostics/os_version.h"
#include "core/tests/support/environment_guard.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"

namespace nuvra {
namespace {

using test::read_bytes;
using test::TemporaryFolder;
using test::write_bytes;

// Timestamp and fingerprint are set directly because together they decide the file name, and a
// test needs to know that name in advance.
DiagnosticReport sample_report(std::uint64_t timestamp, std::string fingerprint,
                               std::string feature = "unknown") {
  DiagnosticReport report = new_diagnostic_report(ReportKind::Panic, feature, std::nullopt, std::nullopt,
                                                  ReportOrigin{.install_id = "0123456789abcdef",
                                                               .timestamp = 0,
                                                               .os_version = std::nullopt,
                                                               .ram_gb = std::nullopt});
  report.timestamp = timestamp;
  report.fingerprint = std::move(fingerprint);
  return report;
}

// Counts direct children of any kind without descending, so a leftover temporary file would show
// up too.
std::size_t entry_count(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(PendingReportFileName, IsTimestampAndFingerprint) {
  EXPECT_EQ(pending_report_file_name(sample_report(1'700'000'000, "00ab00cd00ef0012")),
            "1700000000-00ab00cd00ef0012.json");
  // An empty fingerprint still gives a usable name, with nothing between the dash and the
  // extension.
  EXPECT_EQ(pending_report_file_name(sample_report(0, "")), "0-.json");
}

TEST(SavePendingCrashReport, WritesTheReportsJsonIntoANewFolder) {
  TemporaryFolder data;
  // Neither of the two nested folders exists yet, so saving has to create the whole path.
  const auto pending = data / "diagnostics" / "pending";
  const DiagnosticReport report = sample_report(1'700'000'000, "00ab00cd00ef0012");

  save_pending_crash_report(report, pending);

  EXPECT_EQ(read_bytes(pending / "1700000000-00ab00cd00ef0012.json"), diagnostic_report_json(report).value());
  EXPECT_EQ(entry_count(pending), 1u);
}

TEST(SavePendingCrashReport, StopsAtFiftyEntriesWhateverTheirNames) {
  // These are the two sides of the limit: with 49 entries the report is written and becomes the
  // 50th, with 50 it is dropped and the folder is left as it was.
  for (const std::size_t present : {49u, 50u}) {
    TemporaryFolder data;
    const auto pending = data / "pending";
    // Entries of any kind count: reports, stray files and folders.
    for (std::size_t index = 0; index < present; ++index) {
      // Every tenth entry is a folder, and the rest are split between text files and names that
      // look like reports, so a count that looked at reports alone would stop too late.
      if (index % 10 == 0) {
        std::filesystem::create_directories(pending / ("folder-" + std::to_string(index)));
      } else {
        write_bytes(pending / (std::to_string(index) + (index % 3 == 0 ? ".txt" : "-0000000000000000.json")),
                    "{}");
      }
    }

    save_pending_crash_report(sample_report(1'700'000'000, "00ab00cd00ef0012"), pending);

    const bool written = std::filesystem::exists(pending / "1700000000-00ab00cd00ef0012.json");
    EXPECT_EQ(written, present == 49u) << present;
    EXPECT_EQ(entry_count(pending), 50u) << present;
  }
}

TEST(SavePendingCrashReport, ALaterReportOfTheSameSecondAndFailureReplacesTheEarlier) {
  TemporaryFolder data;
  // Both reports get the same file name and differ only in the feature, which lets the content
  // show which one survived.
  const DiagnosticReport earlier = sample_report(1'700'000'000, "00ab00cd00ef0012", "first");
  const DiagnosticReport later = sample_report(1'700'000'000, "00ab00cd00ef0012", "second");

  save_pending_crash_report(earlier, data.path());
  save_pending_crash_report(later, data.path());

  EXPECT_EQ(entry_count(data.path()), 1u);
  EXPECT_EQ(read_bytes(data / "1700000000-00ab00cd00ef0012.json"), diagnostic_report_json(later).value());
}

TEST(SavePendingCrashReport, IsSilentWhenItCannotWrite) {
  TemporaryFolder data;
  write_bytes(data / "diagnostics", "a file where the folder belongs");

  // A plain file occupies the parent's name, so the folder below it cannot be created. The call
  // must still return normally.
  save_pending_crash_report(sample_report(1, "00ab00cd00ef0012"), data / "diagnostics" / "pending");
  // A fingerprint that is no hexadecimal text never becomes part of a path.
  save_pending_crash_report(sample_report(2, "/../../escaped"), data / "pending");

  EXPECT_EQ(read_bytes(data / "diagnostics"), "a file where the folder belongs");
  EXPECT_FALSE(std::filesystem::exists(data / "escaped.json"));
  // The bad fingerprint is turned down before the folder is created, so not even an empty one
  // remains.
  EXPECT_FALSE(std::filesystem::exists(data / "pending"));
}

TEST(SavePendingCrashReport, PutsANewReportIntoTheDataFoldersDiagnostics) {
  TemporaryFolder local;
  test::EnvironmentGuard environment;
  // The default data folder is looked up under this variable, so it must point to the temporary
  // folder before the origin is read or anything is saved.
  environment.set("LOCALAPPDATA", local.path().string());
  const auto diagnostics = local / "com.nuvra.nuvra" / "diagnostics";

  const test::FakeClock clock(test::FakeClock::SleepMode::Advance, 0, 1'700'000'123);
  DiagnosticReport report =
      new_diagnostic_report(ReportKind::WorkerExit, "transform:Bullets", Language::English, "model.gguf",
                            current_report_origin(clock));
  // Has to come before saving, because it sets the fingerprint that goes into the file name.
  fill_worker_exit_report(report, "transform:Bullets", 3);
  save_pending_crash_report(report);

  // Reading the origin stored the identifier in the same diagnostics folder, so the report and the
  // file must agree.
  EXPECT_EQ(report.install_id, read_bytes(diagnostics / "install_id"));
  EXPECT_EQ(report.timestamp, 1'700'000'123u);
  EXPECT_EQ(report.os_version, windows_version_string());
  EXPECT_EQ(report.ram_gb, installed_memory_gb());
  EXPECT_EQ(read_bytes(diagnostics / "pending" / pending_report_file_name(report)),
            diagnostic_report_json(report).value());
}

}  // namespace
}  // namespace nuvra
