/*
 * Rewrites selected or dictated text with the local model. Both paths go through
 * rewrite_with_local_model, which reports a failure itself, and then through apply_layout_markers.
 * They part after that: a selection's result is recorded and shown as a summary, while a
 * dictation's result is returned for the caller to use.
 */
#include "app/actions/transforms/text_transforms.h"

#include <array>
#include <string>
#include <utility>

#include "app/actions/action_status.h"
#include "app/actions/foreground_app_label.h"
#include "app/actions/transforms/local_rewrite.h"
#include "app/dictation/flowbar_events.h"
#include "app/local_worker/local_model_path.h"
#include "app/records/session_records.h"
#include "core/text_rules/layout_markers.h"

namespace nuvra {
namespace {

// The views point at string literals, so what transform_summary_heading returns stays valid for
// the whole run of the program.
struct Heading {
  std::string_view english;
  std::string_view spanish;
};

// In TransformKind's order.
constexpr std::array<Heading, 7> summary_headings{{
    {"List", "Lista"},
    {"Summary", "Resumen"},
    {"Action items", "Acciones"},
    {"Email", "Correo"},
    {"Reply", "Responder"},
    {"Translate", "Traducir"},
    {"Translate", "Traducir"},
}};

// The two failure records differ in the log prefix alone: the log tells selected from dictated
// text, while the user reads the same status.
constexpr RewriteFailureTexts selection_failure{
    "[kovi] transform on selection failed: ", "Error: transform failed", "Error: la transformación falló"};
constexpr RewriteFailureTexts dictation_failure{"[kovi] transform failed: ", "Error: transform failed",
                                                "Error: la transformación falló"};

}  // namespace

std::string_view transform_summary_heading(TransformKind kind, bool spanish) {
  // The enum's value is the index, so a new TransformKind needs its row at the same position in
  // summary_headings.
  const Heading& heading = summary_headings[static_cast<std::size_t>(kind)];
  return spanish ? heading.spanish : heading.english;
}

void execute_transform_selection(const TransformActionServices& services, TransformKind kind,
                                 std::string_view selected_text) {
  const std::optional<std::string> output =
      rewrite_with_local_model(services, kind, selected_text, selection_failure);
  if (!output) return;
  // Not const, because the text is copied into the history record and then moved into the summary.
  // The move has to stay the last use.
  std::string formatted = apply_layout_markers(*output);
  // A failed save of the history is the store's notice; the summary shows all the same.
  record_transform_session(services.stats, services.clock, std::string(selected_text),
                           TransformOutput{kind, formatted},
                           foreground_app_except_self(services.foreground_app));
  emit_flowbar_summary(
      services.windows,
      FlowbarSummary{std::string(transform_summary_heading(kind, services.spanish)), std::move(formatted)});
}

std::optional<TransformOutput> transform_dictated_text(const TransformActionServices& services,
                                                       TransformKind kind, std::string_view text) {
  // Checked before the worker is asked, so a missing model file gets its own message instead of
  // "model still loading".
  if (!cleanup_model_installed(services.cleanup_model_path)) {
    emit_status_pair(services.windows,
                     in_language(services.spanish, "Error: cleanup model not found",
                                 "Error: no se encontró el modelo de limpieza"),
                     false);
    return std::nullopt;
  }
  const std::optional<std::string> output = rewrite_with_local_model(services, kind, text, dictation_failure);
  if (!output) return std::nullopt;
  return TransformOutput{kind, apply_layout_markers(*output)};
}

}  // namespace nuvra
