/*
 * Cleans up a dictated text in stages, keeping a plain version with its layout already applied to
 * fall back on when a stage fails. The worker is given the text with the markers still in it, so
 * its answer can be compared by marker count and repaired before the markers become line breaks.
 * The edit gate comes last and judges the finished candidate against the plain version.
 */
#include "app/local_worker/transcript_cleanup.h"

#include <fmt/format.h>

#include <cstdio>
#include <type_traits>
#include <variant>

#include "app/diagnostics/engine_log.h"
#include "core/local_model/cleanup_choice.h"
#include "core/local_model/edit_gate.h"

namespace nuvra {

namespace {

constexpr std::string_view provider_unavailable = "cleanup provider unavailable";

}  // namespace

WorkerAnswer ask_local_worker(WorkerSlot& worker, const CleanupRequest& request, std::string_view text,
                              std::string_view purpose) {
  const auto messages = build_cleanup_messages(text, request);
  return worker.request(messages, purpose);
}

LayoutRepairResult repair_layout_with_worker(WorkerSlot& worker, CleanupMode mode,
                                             const CleanupRequest& request, std::string_view text) {
  // Tested before the worker is asked, so another mode costs no request.
  if (mode != CleanupMode::Local)
    return std::unexpected(LayoutRepairError{std::string(provider_unavailable)});
  auto answer = ask_local_worker(worker, request, text, "layout_repair");
  if (answer) return std::move(*answer);
  if (answer.error().kind == WorkerFailure::Kind::Unavailable)
    return std::unexpected(LayoutRepairError{std::string(provider_unavailable)});
  return std::unexpected(LayoutRepairError{std::move(answer.error().message)});
}

std::string clean_up_transcript(std::string_view text, const CleanupServices& services) {
  // One snapshot serves the whole call, so a setting changed while the worker is busy cannot mix
  // two modes or levels.
  const Settings settings = services.settings_snapshot();
  const std::string marked = mark_spoken_layout(text);
  std::string plain = apply_layout_markers(marked);
  if (!local_cleanup_enabled(settings.cleanup_mode, settings.cleanup_level)) return plain;

  const CleanupRequest request{services.foreground_app.foreground_process_name(), std::nullopt,
                               services.spanish, settings.cleanup_level};
  const auto answer = ask_local_worker(services.worker, request, marked, "cleanup");
  if (!answer) return plain;

  // This test only decides the log line; the repair below is called whether or not the counts
  // match.
  if (count_layout_markers(*answer) != count_layout_markers(marked))
    write_engine_log_line("layout marker mismatch on first pass \u2014 repairing");
  const auto repaired =
      repair_layout_marker_mismatch(marked, *answer, [&](std::string_view part) -> LayoutRepairResult {
        return repair_layout_with_worker(services.worker, settings.cleanup_mode, request, part);
      });
  if (!repaired) {
    write_engine_log_line(
        fmt::format("layout marker repair failed ({}) \u2014 pasting raw", repaired.error().message));
    return plain;
  }

  std::string candidate = apply_layout_markers(*repaired);
  // Both texts have had their markers applied by now, so the gate compares what would be pasted; a
  // verdict other than Accept discards the edit.
  if (!std::holds_alternative<cleanup_gate::Accept>(
          gate_model_edit(plain, candidate, settings.cleanup_level))) {
    write_engine_log_line("cleanup gate rejected the edit \u2014 pasting raw");
    return plain;
  }
  return candidate;
}

}  // namespace nuvra
