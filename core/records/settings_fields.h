#pragma once

// The settings' JSON fields, read in one place for the stored form (settings.cpp) and the hub's form
// (settings_ui_form.cpp): the two differ only in how a value is read and worded when it is wrong.

#include <string>

#include "core/json/json_fields.h"
#include "core/records/settings.h"

namespace nuvra {

// Reads every field of `fields` into a record. `readers` gives the value readers: `text` and
// `boolean` (readers of one value), `enumeration(names)` (a reader of that enumeration) and
// `required(fields, key, read)` for cleanup_mode and cleanup_level, the two keys without which there
// is no record. Every other absent key takes the default, and a null language is the default
// language (earlier versions wrote it, and the hub may send it). Errors stay in `fields`.
template <class Readers>
Settings read_settings_fields(JsonRecordReader& fields, const Readers& readers) {
  const Settings defaults = default_settings();
  Settings settings;
  settings.cleanup_mode =
      readers.required(fields, "cleanup_mode", readers.enumeration(cleanup_mode_json_names));
  settings.cleanup_level =
      readers.required(fields, "cleanup_level", readers.enumeration(cleanup_level_json_names));
  settings.asr_model =
      fields.defaulted("asr_model", readers.enumeration(asr_model_json_names), defaults.asr_model);
  settings.display_name = fields.defaulted("display_name", readers.text, std::string());
  settings.email_greeting = fields.defaulted("email_greeting", readers.text, std::string());
  settings.email_sign_off = fields.defaulted("email_sign_off", readers.text, std::string());
  settings.email_signature = fields.defaulted("email_signature", readers.text, std::string());
  settings.accent_color = fields.defaulted("accent_color", readers.text, default_accent_color());
  settings.background_mode = fields.defaulted("background_mode", readers.text, default_background_mode());
  settings.overlay_corner = fields.defaulted("overlay_corner", readers.enumeration(overlay_corner_json_names),
                                             defaults.overlay_corner);
  settings.language =
      fields.optional("language", readers.enumeration(language_json_names)).value_or(defaults.language);
  settings.hotkey = fields.defaulted("hotkey", readers.enumeration(hotkey_json_names), defaults.hotkey);
  settings.history_retention = fields.defaulted(
      "history_retention", readers.enumeration(history_retention_json_names), defaults.history_retention);
  settings.cloud_history_retention =
      fields.defaulted("cloud_history_retention", readers.enumeration(history_retention_json_names),
                       defaults.cloud_history_retention);
  settings.recording_retention =
      fields.defaulted("recording_retention", readers.enumeration(recording_retention_json_names),
                       defaults.recording_retention);
  settings.crash_reporting_enabled =
      fields.defaulted("crash_reporting_enabled", readers.boolean, defaults.crash_reporting_enabled);
  settings.usage_insights_enabled =
      fields.defaulted("usage_insights_enabled", readers.boolean, defaults.usage_insights_enabled);
  settings.cloud_provider = fields.defaulted("cloud_provider", readers.enumeration(cloud_provider_json_names),
                                             defaults.cloud_provider);
  settings.cloud_model = fields.defaulted("cloud_model", readers.text, std::string());
  settings.language_chosen = fields.defaulted("language_chosen", readers.boolean, defaults.language_chosen);
  settings.onboarding_completed =
      fields.defaulted("onboarding_completed", readers.boolean, defaults.onboarding_completed);
  settings.recording_transcription_enabled = fields.defaulted(
      "recording_transcription_enabled", readers.boolean, defaults.recording_transcription_enabled);
  return settings;
}

}  // namespace nuvra
