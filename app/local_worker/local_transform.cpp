/*
 * Turns a transform kind and a text into prompt messages, sends them through the worker slot and
 * hands the slot's answer back unchanged. Around that request it enters a pipeline stage, files a
 * diagnostic report when the failure carries a worker exit, and stamps the time of use. One detail
 * string labels both the stage and the report.
 */
#include "app/local_worker/local_transform.h"

#include <array>
#include <optional>

#include "app/diagnostics/diagnostic_report.h"
#include "app/diagnostics/pending_reports.h"
#include "core/dictation/pipeline_stage.h"
#include "core/local_model/transform_prompts.h"

namespace nuvra {

namespace {

std::string_view transform_kind_name(TransformKind kind) {
  static constexpr std::array<std::string_view, 7> names{"Bullets",    "Shorten",     "Actions",    "Email",
                                                         "EmailReply", "TranslateEs", "TranslateEn"};
  // The enumerator's value is the index, so the names must stay in the order of TransformKind, and
  // a value above 6 would read past the array.
  return names[static_cast<std::size_t>(kind)];
}

// The code a worker-exit report carries. A worker that a signal ended has no exit status of its
// own; it is given the shell's 128 + signal.
std::int32_t report_exit_code(const ProcessExit& exit) {
  if (exit.exit_code) return *exit.exit_code;
  // A worker ended by signal 9 is reported as 137; with neither a code nor a signal the report
  // says -1.
  if (exit.signal) return 128 + *exit.signal;
  return -1;
}

}  // namespace

std::string transform_detail(TransformKind kind) {
  return "transform:" + std::string(transform_kind_name(kind));
}

WorkerAnswer run_local_transform(TransformKind kind, std::string_view text,
                                 const TransformServices& services) {
  const bool spanish = services.language == Language::Spanish;
  const auto messages = build_transform_messages(kind, text, spanish);
  const std::string detail = transform_detail(kind);
  std::optional<std::string> model;
  if (services.model_path.has_filename()) model = services.model_path.filename().string();
  const auto stage = enter_pipeline_stage(PipelineStage::RunningTransform, detail);

  auto answer = services.worker.request(messages, "transform");
  if (!answer && answer.error().worker_exit) {
    auto report = new_diagnostic_report(ReportKind::WorkerExit, detail, services.language, model,
                                        current_report_origin(services.clock));
    fill_worker_exit_report(report, detail, report_exit_code(*answer.error().worker_exit));
    save_pending_crash_report(report, services.pending_reports_folder);
  }
  // Unavailable is the one failure that leaves the last-use time alone; a success or another
  // failure updates it.
  if (answer || answer.error().kind != WorkerFailure::Kind::Unavailable)
    services.worker.set_last_transform_ms(services.clock.monotonic_ms());
  return answer;
}

}  // namespace nuvra
