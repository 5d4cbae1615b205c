#include "app/diagnostics/diagnostic_report.h"

#include <nlohmann/json.hpp>

#include "app/diagnostics/install_id.h"
#include "app/diagnostics/installed_memory.h"
#include "app/diagnostics/os_version.h"
#include "core/dictation/pipeline_stage.h"
#include "core/json/json_writer.h"
#include "core/runtime/report_fingerprint.h"
#include "core/runtime/report_redaction.h"

namespace nuvra {

std::expected<std::string, JsonError> diagnostic_report_json(const DiagnosticReport& report) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["install_id"] = report.install_id;
  json["timestamp"] = report.timestamp;
  json["app_version"] = report.app_version;
  json["os_version"] = json_or_null(report.os_version);
  json["mac_arch"] = report.mac_arch;
  json["ram_gb"] = json_or_null(report.ram_gb);
  json["feature"] = report.feature;
  json["stage"] = report.stage;
  json["language"] = json_or_null(report.language);
  json["model"] = json_or_null(report.model);
  json["kind"] = json_enum_name(report_kind_json_names, report.kind);
  json["panic_location"] = json_or_null(report.panic_location);
  json["fingerprint"] = report.fingerprint;
  json["backtrace_frames"] = report.backtrace_frames;
  json["sanitized_message"] = json_or_null(report.sanitized_message);
  json["worker_exit_code"] = json_or_null(report.worker_exit_code);
  json["worker_signal"] = json_or_null(report.worker_signal);
  json["breadcrumbs"] = report.breadcrumbs;
  return write_json_compact(json);
}

ReportOrigin current_report_origin(const Clock& clock) {
  return ReportOrigin{.install_id = install_id(),
                      .timestamp = clock.unix_seconds(),
                      .os_version = windows_version_string(),
                      .ram_gb = installed_memory_gb()};
}

DiagnosticReport new_diagnostic_report(ReportKind kind, std::string_view feature,
                                       std::optional<Language> language,
                                       std::optional<std::string_view> model, ReportOrigin origin) {
  DiagnosticReport report;
  report.install_id = std::move(origin.install_id);
  report.timestamp = origin.timestamp;
  report.app_version = report_app_version;
  report.os_version = std::move(origin.os_version);
  report.mac_arch = report_machine_arch;
  report.ram_gb = origin.ram_gb;
  report.feature = redact_for_report(feature);
  report.stage = pipeline_stage_name(current_pipeline_stage());
  if (language) report.language = std::string(json_enum_name(language_json_names, *language));
  if (model) report.model = redact_for_report(*model);
  report.kind = kind;
  // Breadcrumbs carry the details stages were entered with; they get the same treatment as the
  // feature, which is one of them.
  for (const std::string& breadcrumb : breadcrumbs_snapshot()) {
    report.breadcrumbs.push_back(redact_for_report(breadcrumb));
  }
  return report;
}

void fill_panic_report(DiagnosticReport& report, std::optional<std::string_view> location,
                       std::span<const std::string> frame_names, std::optional<std::string_view> message) {
  if (location) report.panic_location = std::string(*location);
  report.backtrace_frames = filter_backtrace_frames(frame_names);
  report.fingerprint = report_fingerprint(location, report.backtrace_frames);
  if (message) report.sanitized_message = redact_for_report(*message);
}

void fill_worker_exit_report(DiagnosticReport& report, std::string_view detail, std::int32_t exit_code) {
  const std::string first = "worker_exit:" + std::string(detail);
  report.fingerprint = report_fingerprint(first, {});
  report.worker_exit_code = exit_code;
}

}  // namespace nuvra
