/*
 * Runs one model rewrite and turns the outcome into either the text or a status on the bar. An
 * empty result means the user has been told, so callers just stop. Unavailable has a fixed message
 * and no log line; other failures use the caller's texts.
 */
#include "app/actions/transforms/local_rewrite.h"

#include <utility>

#include "app/actions/action_status.h"
#include "core/runtime/log_line.h"

namespace nuvra {

std::optional<std::string> rewrite_with_local_model(const TransformActionServices& services,
                                                    TransformKind kind, std::string_view text,
                                                    const RewriteFailureTexts& failure) {
  // An unset callback is treated as Unavailable and so takes the same path as a missing worker.
  WorkerAnswer answer =
      services.run_local_transform
          ? services.run_local_transform(kind, text)
          : WorkerAnswer(std::unexpect, WorkerFailure{WorkerFailure::Kind::Unavailable, {}, {}});
  if (answer) return std::move(*answer);
  if (answer.error().kind == WorkerFailure::Kind::Unavailable) {
    emit_status_pair(
        services.windows,
        in_language(services.spanish, "Error: model still loading", "Error: el modelo aún se está cargando"),
        false);
    return std::nullopt;
  }
  write_log_line(services.log, std::string(failure.log_prefix) + answer.error().message);
  emit_status_pair(services.windows,
                   in_language(services.spanish, failure.status_english, failure.status_spanish), false);
  return std::nullopt;
}

}  // namespace nuvra
