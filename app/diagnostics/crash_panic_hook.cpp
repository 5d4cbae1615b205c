/*
 * Turns a panic into a stored report: it prints the panic, reduces the backtrace to frame names,
 * builds a report from the current pipeline state, fills in the panic's details and saves it.
 */
#include "app/diagnostics/crash_panic_hook.h"

#include "app/diagnostics/diagnostic_report.h"
#include "app/diagnostics/pending_reports.h"
#include "core/dictation/pipeline_stage.h"
#include "core/runtime/report_fingerprint.h"

namespace nuvra {

void write_crash_report(const PanicInfo& info, const PanicTrace& trace, const Clock& clock) {
  default_panic_hook(info);
  const std::vector<std::string> frames = backtrace_frame_names(trace.backtrace);
  std::string feature = current_pipeline_detail();
  // Replaced before the report is built, because new_diagnostic_report only redacts the feature
  // and has no fallback for an empty one.
  if (feature.empty()) feature = "unknown";
  DiagnosticReport report = new_diagnostic_report(ReportKind::Panic, feature, std::nullopt, std::nullopt,
                                                  current_report_origin(clock));
  fill_panic_report(report, trace.location, frames,
                    info.message ? std::optional<std::string_view>(*info.message) : std::nullopt);
  save_pending_crash_report(report);
}

}  // namespace nuvra
