/*
 * Builds a clean-up prompt from the current settings and sends it through the slot's warm-up path.
 */
#include "app/local_worker/worker_warm_up.h"

#include "core/local_model/cleanup_choice.h"
#include "core/local_model/cleanup_prompt.h"

namespace nuvra {

bool warm_up_local_worker(std::string_view label, const WarmUpServices& services) {
  const Settings settings = services.settings_snapshot();
  if (!local_cleanup_enabled(settings.cleanup_mode, settings.cleanup_level) || services.dictation_active())
    return false;
  const CleanupRequest request{std::nullopt, std::nullopt, services.spanish, settings.cleanup_level};
  const auto messages = build_cleanup_messages("warm up", request);
  // The dictation check is passed on to be asked again under the slot lock, as one may begin while
  // the prompt is built.
  return services.worker.warm_up(messages, label, services.dictation_active);
}

}  // namespace nuvra
