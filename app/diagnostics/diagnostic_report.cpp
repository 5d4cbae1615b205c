/*
 * Builds diagnostic reports and converts them to and from JSON. new_diagnostic_report fills the
 * fields common to every kind from a ReportOrigin and the live pipeline state; fill_panic_report
 * or fill_worker_exit_report then adds the fingerprint and the details of the event. The writer,
 * the list of known keys and the reader describe the same set of fields and have to change
 * together. The reader is strict, and the upload of pending reports relies on it to decide whether
 * a file is a report.
 */
#include "app/diagnostics/diagnostic_report.h"

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/diagnostics/install_id.h"
#include "app/diagnostics/installed_memory.h"
#include "app/diagnostics/os_version.h"
#include "core/dictation/pipeline_stage.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/runtime/report_fingerprint.h"
#include "core/runtime/report_redaction.h"

namespace nuvra {

// Writes every key, with null for a value that is not there, so all reports have the same shape.
// The ordered JSON type keeps the keys in the order they are assigned here.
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

namespace {

// A key that diagnostic_report_json writes but this list lacks makes the program refuse its own
// reports: read_diagnostic_report fails, and crash_report_upload then deletes the pending file
// unsent as not a report. A new field needs an entry here, a larger array size, and a line in both
// the writer and the reader.
constexpr std::array<std::string_view, 18> report_keys = {"install_id",
                                                          "timestamp",
                                                          "app_version",
                                                          "os_version",
                                                          "mac_arch",
                                                          "ram_gb",
                                                          "feature",
                                                          "stage",
                                                          "language",
                                                          "model",
                                                          "kind",
                                                          "panic_location",
                                                          "fingerprint",
                                                          "backtrace_frames",
                                                          "sanitized_message",
                                                          "worker_exit_code",
                                                          "worker_signal",
                                                          "breadcrumbs"};

// A value that is either null or what `read` takes.
template <class Read>
auto read_nullable(Read read) {
  // Null becomes an empty optional without calling `read`; any other value has to satisfy `read`,
  // whose error is passed on. The reader is captured by value, so the returned function can
  // outlive this call.
  return [read](const JsonNode& node) -> std::expected<std::optional<JsonReadValue<Read>>, JsonError> {
    if (node.value().is_null()) return std::nullopt;
    auto value = read(node);
    if (!value) return std::unexpected(std::move(value.error()));
    return std::move(*value);
  };
}

// Reads 64 bits first so that a value out of range is an error instead of being wrapped by the
// cast. 2147483647 is accepted and 2147483648 is refused.
std::expected<std::int32_t, JsonError> read_i32(const JsonNode& node) {
  auto value = read_i64(node);
  if (!value) return std::unexpected(std::move(value.error()));
  if (*value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::unexpected(node.error(JsonErrorKind::InvalidNumber, "expected a 32-bit whole number"));
  }
  return static_cast<std::int32_t>(*value);
}

std::expected<DiagnosticReport, JsonError> read_diagnostic_report(const JsonNode& node) {
  // Unknown keys are looked for before any field is read, so one extra key refuses the whole
  // report. The type test guards get_ref, which throws when the value is not an object; such a
  // value is left for the record reader below.
  if (node.value().is_object()) {
    for (const auto& [key, value] : node.value().get_ref<const nlohmann::json::object_t&>()) {
      if (std::ranges::find(report_keys, key) == report_keys.end()) {
        return std::unexpected(
            node.member(key, value).error(JsonErrorKind::UnknownName, "not a report field"));
      }
    }
  }
  JsonRecordReader fields(node);
  DiagnosticReport report;
  report.install_id = fields.required("install_id", read_string);
  report.timestamp = fields.required("timestamp", read_u64);
  report.app_version = fields.required("app_version", read_string);
  report.os_version = fields.required("os_version", read_nullable(read_string));
  report.mac_arch = fields.required("mac_arch", read_string);
  report.ram_gb = fields.required("ram_gb", read_nullable(read_u32));
  report.feature = fields.required("feature", read_string);
  report.stage = fields.required("stage", read_string);
  report.language = fields.required("language", read_nullable(read_string));
  report.model = fields.required("model", read_nullable(read_string));
  report.kind = fields.required("kind", read_enum(report_kind_json_names));
  report.panic_location = fields.required("panic_location", read_nullable(read_string));
  report.fingerprint = fields.required("fingerprint", read_string);
  report.backtrace_frames = fields.required("backtrace_frames", read_array_of(read_string));
  report.sanitized_message = fields.required("sanitized_message", read_nullable(read_string));
  report.worker_exit_code = fields.required("worker_exit_code", read_nullable(read_i32));
  report.worker_signal = fields.required("worker_signal", read_nullable(read_i32));
  report.breadcrumbs = fields.required("breadcrumbs", read_array_of(read_string));
  // The assignments above do not check for failure one by one; whether the report may be used is
  // known only from this result.
  return fields.finish(std::move(report));
}

}  // namespace

std::expected<DiagnosticReport, JsonError> read_diagnostic_report_json(std::string_view text) {
  return read_json_text(text, read_diagnostic_report);
}

ReportOrigin current_report_origin(const Clock& clock) {
  return ReportOrigin{.install_id = install_id(),
                      .timestamp = clock.unix_seconds(),
                      .os_version = windows_version_string(),
                      .ram_gb = installed_memory_gb()};
}

// The stage and the breadcrumbs are taken from the pipeline at the moment of the call, so call
// this before the pipeline moves on from the event being reported. The feature, the model and each
// breadcrumb are redacted here, so callers pass them raw. The fingerprint is not set; one of the
// fill functions has to follow.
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
  // The language needs no redaction: it is a name from a fixed table, not free text.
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

// Adds the panic's part to a report made by new_diagnostic_report. A missing location or message
// leaves its field empty, which is written as null.
void fill_panic_report(DiagnosticReport& report, std::optional<std::string_view> location,
                       std::span<const std::string> frame_names, std::optional<std::string_view> message) {
  if (location) report.panic_location = std::string(*location);
  report.backtrace_frames = filter_backtrace_frames(frame_names);
  // Computed from the filtered frames, so the filtering has to come first. Frames that were
  // dropped do not influence the fingerprint, and it matches the frames the report carries.
  report.fingerprint = report_fingerprint(location, report.backtrace_frames);
  if (message) report.sanitized_message = redact_for_report(*message);
}

// A worker exit has no source location or frames, so a text made from `detail` stands in for the
// location: "decode" gives "worker_exit:decode". The exit code is stored but is not part of the
// fingerprint's input, so exits with the same detail share a fingerprint whatever their code. The
// detail itself is not stored by this function.
void fill_worker_exit_report(DiagnosticReport& report, std::string_view detail, std::int32_t exit_code) {
  const std::string first = "worker_exit:" + std::string(detail);
  report.fingerprint = report_fingerprint(first, {});
  report.worker_exit_code = exit_code;
}

}  // namespace nuvra
