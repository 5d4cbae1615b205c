#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_enum.h"
#include "core/json/json_error.h"
#include "core/records/settings.h"
#include "platform/clock.h"

namespace nuvra {

// What a report is about: a panic anywhere in the program, or the local worker exiting during a
// text transform.
enum class ReportKind : std::uint8_t { Panic, WorkerExit };
inline constexpr JsonEnumNames<ReportKind, 2> report_kind_json_names{{"panic", "worker_exit"}};

inline constexpr std::string_view report_app_version = "0.1.0";
inline constexpr std::string_view report_machine_arch = "x86_64";

// One crash or worker-exit report, saved as a JSON file and posted at the next launch. Every text in
// it is a fact about the program or the machine, or has been through redact_for_report: no dictated
// text, key or path of the user's ever enters a report.
struct DiagnosticReport {
  std::string install_id;
  std::uint64_t timestamp = 0;  // Unix seconds at creation
  std::string app_version;
  std::optional<std::string> os_version;
  std::string mac_arch;
  std::optional<std::uint32_t> ram_gb;
  std::string feature;
  std::string stage;                    // pipeline_stage_name at creation
  std::optional<std::string> language;  // "english" or "spanish"
  std::optional<std::string> model;
  ReportKind kind = ReportKind::Panic;
  std::optional<std::string> panic_location;  // "file:line"
  std::string fingerprint;                    // 16 lower-case hexadecimal digits, or empty
  std::vector<std::string> backtrace_frames;
  std::optional<std::string> sanitized_message;
  std::optional<std::int32_t> worker_exit_code;
  std::optional<std::int32_t> worker_signal;
  std::vector<std::string> breadcrumbs;  // oldest first
};

// The report's JSON: one object without white space, keys in the order of the record above, absent
// values as null.
[[nodiscard]] std::expected<std::string, JsonError> diagnostic_report_json(const DiagnosticReport& report);

// A report's JSON as diagnostic_report_json writes it: an object with exactly the record's keys, each
// of its kind (null only where the record has no value). Anything else is an error; a pending file that
// does not read is no report of ours and is never sent.
[[nodiscard]] std::expected<DiagnosticReport, JsonError> read_diagnostic_report_json(std::string_view text);

// What a report says about the machine and when it was made.
struct ReportOrigin {
  std::string install_id;
  std::uint64_t timestamp = 0;
  std::optional<std::string> os_version;
  std::optional<std::uint32_t> ram_gb;
};

// This installation and machine, now on `clock` (0 for a clock set before 1970).
ReportOrigin current_report_origin(const Clock& clock);

// A report as it is first made: the origin, the program's version and architecture, the current
// pipeline stage and a copy of the breadcrumbs; `feature`, `model` and the breadcrumbs pass through
// redact_for_report. The panic and worker-exit fields are left empty or null for the creator.
DiagnosticReport new_diagnostic_report(ReportKind kind, std::string_view feature,
                                       std::optional<Language> language,
                                       std::optional<std::string_view> model, ReportOrigin origin);

// The panic hook's part: the location ("file:line"), the program's own frames among the backtrace's
// frame names, the fingerprint of the two, and the redacted message (null without one).
void fill_panic_report(DiagnosticReport& report, std::optional<std::string_view> location,
                       std::span<const std::string> frame_names, std::optional<std::string_view> message);

// The local transform's part: its exit code and the fingerprint of "worker_exit:" and the detail
// text with which the transform entered its stage.
void fill_worker_exit_report(DiagnosticReport& report, std::string_view detail, std::int32_t exit_code);

}  // namespace nuvra
