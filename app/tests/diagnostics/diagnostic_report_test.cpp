/*
 * Covers the life of a diagnostic report: building it from an origin and the current pipeline
 * state, filling in the details of a panic or a worker exit, writing it as JSON and reading it
 * back. New reports also draw on breadcrumbs and a pipeline stage held outside the report, which
 * tests in one process share. The tests therefore clear the copied breadcrumbs or look only at the
 * newest ones. The JSON expectations are exact texts, so a changed key order or a renamed key
 * fails here.
 */
#include "app/diagnostics/diagnostic_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dictation/pipeline_stage.h"
#include "core/runtime/report_fingerprint.h"

namespace nuvra {
namespace {

// A fixed origin lets the expected values be written out as literals, independent of the machine
// that runs the test.
ReportOrigin sample_origin() {
  return ReportOrigin{.install_id = "00ff00ff00ff00ff",
                      .timestamp = 1'700'000'000,
                      .os_version = "Debian GNU/Linux 12 (bookworm)",
                      .ram_gb = 16};
}

TEST(DiagnosticReportJson, WritesEveryKeyInOrderWithNullsForAbsentValues) {
  DiagnosticReport report = new_diagnostic_report(ReportKind::Panic, "unknown", std::nullopt, std::nullopt,
                                                  ReportOrigin{.install_id = "0123456789abcdef",
                                                               .timestamp = 0,
                                                               .os_version = std::nullopt,
                                                               .ram_gb = std::nullopt});
  // The report starts with whatever breadcrumbs earlier tests in the process left behind. Dropping
  // them makes the exact text below independent of the test order.
  report.breadcrumbs.clear();

  EXPECT_EQ(diagnostic_report_json(report).value(),
            R"({"install_id":"0123456789abcdef","timestamp":0,"app_version":"0.1.0","os_version":null,)"
            R"("mac_arch":"x86_64","ram_gb":null,"feature":"unknown","stage":"idle","language":null,)"
            R"("model":null,"kind":"panic","panic_location":null,"fingerprint":"","backtrace_frames":[],)"
            R"("sanitized_message":null,"worker_exit_code":null,"worker_signal":null,"breadcrumbs":[]})");
}

TEST(DiagnosticReportJson, WritesFilledValuesWithJsonEscapes) {
  DiagnosticReport report{.install_id = "00ff00ff00ff00ff",
                          .timestamp = 1'700'000'000,
                          .app_version = "0.1.0",
                          .os_version = "Ubuntu 24.04 \"noble\"",
                          .mac_arch = "x86_64",
                          .ram_gb = 16,
                          .feature = "transform:bullets",
                          .stage = "running_transform",
                          .language = "spanish",
                          .model = "qwen2.5-1.5b",
                          .kind = ReportKind::WorkerExit,
                          .panic_location = "app/src/engine.cpp:42",
                          .fingerprint = "1234567890abcdef",
                          .backtrace_frames = {"nuvra::run", "nuvra::step"},
                          .sanitized_message = "line\none\ttab \\ é",
                          .worker_exit_code = -1073741819,
                          .worker_signal = 9,
                          .breadcrumbs = {"a:idle", "transform:bullets:running_transform"}};

  EXPECT_EQ(diagnostic_report_json(report).value(),
            R"({"install_id":"00ff00ff00ff00ff","timestamp":1700000000,"app_version":"0.1.0",)"
            R"("os_version":"Ubuntu 24.04 \"noble\"","mac_arch":"x86_64","ram_gb":16,)"
            R"("feature":"transform:bullets","stage":"running_transform","language":"spanish",)"
            R"("model":"qwen2.5-1.5b","kind":"worker_exit","panic_location":"app/src/engine.cpp:42",)"
            R"("fingerprint":"1234567890abcdef","backtrace_frames":["nuvra::run","nuvra::step"],)"
            R"("sanitized_message":"line\none\ttab \\ é","worker_exit_code":-1073741819,"worker_signal":9,)"
            R"("breadcrumbs":["a:idle","transform:bullets:running_transform"]})");
}

TEST(ReadDiagnosticReportJson, ReadsBackWhatIsWrittenAndNothingElse) {
  // The exit code is the lowest 32-bit signed value, -2147483648. It is written as a subtraction
  // because 2147483648 does not fit an int and the minus sign is applied only after the literal is
  // typed.
  DiagnosticReport filled{.install_id = "00ff00ff00ff00ff",
                          .timestamp = 1'700'000'000,
                          .app_version = "0.1.0",
                          .os_version = "Debian 12",
                          .mac_arch = "x86_64",
                          .ram_gb = 16,
                          .feature = "transform:bullets",
                          .stage = "running_transform",
                          .language = "spanish",
                          .model = "qwen",
                          .kind = ReportKind::WorkerExit,
                          .panic_location = "app/x.cpp:1",
                          .fingerprint = "1234567890abcdef",
                          .backtrace_frames = {"nuvra::run"},
                          .sanitized_message = "é",
                          .worker_exit_code = -2147483647 - 1,
                          .worker_signal = 9,
                          .breadcrumbs = {"a:idle"}};
  // The second report has each optional value absent and no frames, so the reader must accept null
  // and an empty array where the first report has content.
  DiagnosticReport empty = filled;
  empty.os_version = empty.language = empty.model = empty.panic_location = empty.sanitized_message =
      std::nullopt;
  empty.ram_gb = std::nullopt;
  empty.worker_exit_code = empty.worker_signal = std::nullopt;
  empty.backtrace_frames.clear();
  // Comparing the JSON written before and after the round trip covers the fields in one check and
  // needs no equality operator on the report.
  for (const DiagnosticReport& report : {filled, empty}) {
    const std::string json = diagnostic_report_json(report).value();
    const auto read = read_diagnostic_report_json(json);
    // Stops here on a failed read, because the next line dereferences the result.
    ASSERT_TRUE(read.has_value()) << json_error_text(read.error());
    EXPECT_EQ(diagnostic_report_json(*read).value(), json);
  }

  const std::string json = diagnostic_report_json(filled).value();
  // Works on a fresh copy of the valid JSON, so each case differs from it in one place. The
  // searched text must occur in that JSON: otherwise find returns npos and replace throws
  // std::out_of_range.
  const auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = json;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The cases are an extra key, a missing key, a number one above the 32-bit signed maximum of
  // 2147483647, null for a required text, a kind that does not exist, and an array in place of the
  // object. An unknown kind is reported with the same error as an unknown key.
  const struct {
    std::string text;
    JsonErrorKind error;
  } refused[] = {
      {replaced(R"("worker_signal":9)", R"("worker_signal":9,"note":"x")"), JsonErrorKind::UnknownName},
      {replaced(R"("worker_signal":9,)", ""), JsonErrorKind::MissingField},
      {replaced(R"("worker_signal":9)", R"("worker_signal":2147483648)"), JsonErrorKind::InvalidNumber},
      {replaced(R"("install_id":"00ff00ff00ff00ff")", R"("install_id":null)"), JsonErrorKind::WrongType},
      {replaced(R"("kind":"worker_exit")", R"("kind":"crash")"), JsonErrorKind::UnknownName},
      {"[]", JsonErrorKind::WrongType},
  };
  for (const auto& c : refused) {
    const auto read = read_diagnostic_report_json(c.text);
    // The error may be looked at only when there is no value, so a wrongly accepted text must end
    // the test here.
    ASSERT_FALSE(read.has_value()) << c.text;
    EXPECT_EQ(read.error().kind, c.error) << c.text;
  }
}

TEST(NewDiagnosticReport, TakesOriginStageBreadcrumbsAndTheCreatorsValues) {
  push_breadcrumb("before the transform");
  // Entering a stage adds a breadcrumb made of the feature and the stage name. The guard has to
  // stay alive while the report is built, since the report takes its stage from the current one.
  const PipelineStageGuard guard = enter_pipeline_stage(PipelineStage::RunningTransform, "transform:bullets");

  const DiagnosticReport report = new_diagnostic_report(ReportKind::WorkerExit, "transform:bullets",
                                                        Language::English, "qwen2.5-1.5b", sample_origin());

  EXPECT_EQ(report.install_id, "00ff00ff00ff00ff");
  EXPECT_EQ(report.timestamp, 1'700'000'000u);
  EXPECT_EQ(report.app_version, "0.1.0");
  EXPECT_EQ(report.os_version, "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(report.mac_arch, "x86_64");
  EXPECT_EQ(report.ram_gb, 16u);
  EXPECT_EQ(report.feature, "transform:bullets");
  EXPECT_EQ(report.stage, "running_transform");
  EXPECT_EQ(report.language, "english");
  EXPECT_EQ(report.model, "qwen2.5-1.5b");
  EXPECT_EQ(report.kind, ReportKind::WorkerExit);
  // Earlier tests may have left breadcrumbs of their own, so only the last two are examined, and
  // the size is asserted first because the next line indexes size minus two.
  ASSERT_GE(report.breadcrumbs.size(), 2u);
  EXPECT_EQ(report.breadcrumbs[report.breadcrumbs.size() - 2], "before the transform");
  EXPECT_EQ(report.breadcrumbs.back(), "transform:bullets:running_transform");
  // Tests presence and not value: a stored exit code of 0 would also make this fail.
  EXPECT_FALSE(report.panic_location || report.sanitized_message || report.worker_exit_code ||
               report.worker_signal);
  // Fingerprint and frames stay empty until one of the fill functions below sets them.
  EXPECT_TRUE(report.fingerprint.empty());
  EXPECT_TRUE(report.backtrace_frames.empty());
  EXPECT_EQ(new_diagnostic_report(ReportKind::Panic, "x", Language::Spanish, std::nullopt, {}).language,
            "spanish");
}

// Feature, model and breadcrumbs can all carry user text, so each must come out with the private
// part replaced by a placeholder: an address becomes <email>, a key <key>, a file path <path>. The
// words around it are kept.
TEST(NewDiagnosticReport, RedactsTheTextsItIsGiven) {
  push_breadcrumb("open /home/ana/notes.txt");
  const DiagnosticReport report = new_diagnostic_report(
      ReportKind::Panic, "mail ana@example.com", std::nullopt, "key sk-abcdefgh12345", sample_origin());

  EXPECT_EQ(report.feature, "mail <email>");
  EXPECT_EQ(report.model, "key <key>");
  EXPECT_EQ(report.breadcrumbs.back(), "open <path>");
}

// Of the four frames only the two in the nuvra namespace stay, in their original order. The
// runtime's own entry and exit frames are dropped.
TEST(FillPanicReport, KeepsOwnFramesFingerprintsThemAndRedactsTheMessage) {
  DiagnosticReport report =
      new_diagnostic_report(ReportKind::Panic, "unknown", std::nullopt, std::nullopt, {});
  const std::vector<std::string> names = {"std::terminate", "nuvra::paste_text", "nuvra::run_pipeline",
                                          "start_thread"};

  fill_panic_report(report, "app/src/paste.cpp:17", names, "Bearer abc123 failed for /home/ana/x");

  const std::vector<std::string> kept = {"nuvra::paste_text", "nuvra::run_pipeline"};
  EXPECT_EQ(report.panic_location, "app/src/paste.cpp:17");
  EXPECT_EQ(report.backtrace_frames, kept);
  // The fingerprint is computed from the kept frames and not from the full list, so different
  // system frames around the same failure do not change it.
  EXPECT_EQ(report.fingerprint, report_fingerprint("app/src/paste.cpp:17", kept));
  // One message can need several replacements: the token after Bearer and the path are both
  // replaced, and the text between them survives.
  EXPECT_EQ(report.sanitized_message, "Bearer <key> failed for <path>");

  // With no location, frames or message the optional fields stay absent, but a fingerprint is
  // still computed from the empty input.
  DiagnosticReport bare = new_diagnostic_report(ReportKind::Panic, "unknown", std::nullopt, std::nullopt, {});
  fill_panic_report(bare, std::nullopt, {}, std::nullopt);
  EXPECT_FALSE(bare.panic_location || bare.sanitized_message);
  EXPECT_EQ(bare.fingerprint, report_fingerprint(std::nullopt, {}));
}

// A worker exit has no source location or frames, so the text worker_exit: followed by the detail
// takes the place of the location in the fingerprint.
TEST(FillWorkerExitReport, FingerprintsTheDetailAndKeepsTheExitCode) {
  DiagnosticReport report =
      new_diagnostic_report(ReportKind::WorkerExit, "transform:shorten", Language::English, std::nullopt, {});

  // A negative code is stored as it is. It is not turned into signal 9, which the check on
  // worker_signal below confirms.
  fill_worker_exit_report(report, "transform:shorten", -9);

  EXPECT_EQ(report.fingerprint, report_fingerprint("worker_exit:transform:shorten", {}));
  EXPECT_EQ(report.fingerprint.size(), 16u);
  EXPECT_EQ(report.worker_exit_code, -9);
  EXPECT_FALSE(report.worker_signal.has_value());
}

}  // namespace
}  // namespace nuvra
