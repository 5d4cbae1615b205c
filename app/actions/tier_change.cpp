/*
 * Turns one spoken word into a speed tier, writes that tier into a copy of the settings and hands
 * the whole record back to be stored. change_tier drives the steps in order: classify the word,
 * apply the changed snapshot, log a failure, show the outcome on the bar and send the hub its
 * event. An unrecognized word stops before the settings are touched, so it reaches neither the log
 * nor the hub.
 */
#include "app/actions/tier_change.h"

#include <fmt/format.h>

#include <string>

#include "app/actions/action_status.h"
#include "core/runtime/log_line.h"
#include "core/text/capitalize_first.h"

namespace nuvra {
namespace {

constexpr std::string_view main_window_label = "main";
constexpr std::string_view settings_changed_event = "kovi://hub/settings-changed";

// An unset callback comes back as error text, just like a failed save, so change_tier has one
// failure path; calling an empty std::function would throw instead.
std::optional<std::string> apply_settings(const VoiceActionServices& services, TierSetting setting,
                                          SpeedTier tier) {
  if (!services.settings_snapshot || !services.apply_settings_change) return "settings are not available";
  return services.apply_settings_change(with_tier(services.settings_snapshot(), setting, tier));
}

}  // namespace

std::optional<SpeedTier> classify_tier_word(std::string_view word) {
  if (word == "fast" || word == "rápida" || word == "rapida") return SpeedTier::Fast;
  if (word == "optimal" || word == "óptima" || word == "optima") return SpeedTier::Optimal;
  return std::nullopt;
}

// Works on its own copy, and the fields of the other setting pass through: Cleanup with Optimal
// gives Local and Light and leaves asr_model as it was.
Settings with_tier(Settings settings, TierSetting setting, SpeedTier tier) {
  const bool fast = tier == SpeedTier::Fast;
  if (setting == TierSetting::Transcription) {
    settings.asr_model = fast ? AsrModel::Base : AsrModel::Small;
  } else {
    settings.cleanup_mode = fast ? CleanupMode::Raw : CleanupMode::Local;
    settings.cleanup_level = fast ? CleanupLevel::None : CleanupLevel::Light;
  }
  return settings;
}

void change_tier(const VoiceActionServices& services, TierSetting setting, std::string_view word) {
  const std::optional<SpeedTier> tier = classify_tier_word(word);
  if (!tier) {
    emit_status_pair(services.windows,
                     in_language(services.spanish, "Error: unrecognized tier", "Error: nivel no reconocido"),
                     false);
    return;
  }
  const std::optional<std::string> error = apply_settings(services, setting, *tier);
  if (error) write_log_line(services.log, fmt::format("[kovi] tier change not saved: {}", *error));
  const std::string_view label = setting == TierSetting::Transcription
                                     ? in_language(services.spanish, "Transcription", "Transcripción")
                                     : in_language(services.spanish, "Cleanup", "Limpieza");
  emit_flowbar_result_status(services.windows, fmt::format("{}: {}", label, capitalize_first(word)), error);
  // Whatever part of the change took, the hub shows what the settings hold now.
  services.windows.emit(main_window_label, settings_changed_event, "null");
}

}  // namespace nuvra
