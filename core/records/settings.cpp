/*
 * Converts the settings to and from JSON and turns the retention choices into seconds. Both
 * outputs, the indented stored text and the compact one for the UI, come from settings_json, so a
 * key added there appears in both. Reading goes the other way through read_settings_fields, which
 * is handed StoredSettingsReaders to say how strictly each kind of value is read.
 */
#include "core/records/settings.h"

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/records/settings_fields.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// The stored form's values: the strict readers, and the two required keys required.
struct StoredSettingsReaders {
  decltype(&read_string) text = read_string;
  decltype(&read_bool) boolean = read_bool;
  template <class Enum, std::size_t N>
  auto enumeration(const JsonEnumNames<Enum, N>& names) const {
    return read_enum(names);
  }
  // The record reader comes in as an argument, since this object holds only the choice of readers
  // and no state of a read.
  template <class Read>
  auto required(JsonRecordReader& fields, std::string_view key, Read read) const {
    return fields.required(key, read);
  }
};

// Table and value share the type parameter, so looking a value up in another enum's names does not
// compile.
template <class Enum, std::size_t N>
Json enum_json(const JsonEnumNames<Enum, N>& names, Enum value) {
  return Json(std::string(json_enum_name(names, value)));
}

}  // namespace

// Months count as 30 days and a year as 365: 90 * 86,400 = 7,776,000. None means no limit, which
// is how prune_sessions_by_retention takes it, whereas 0 would blank every text older than the
// current second.
std::optional<std::uint64_t> history_retention_seconds(HistoryRetention retention) {
  switch (retention) {
    case HistoryRetention::ThirtyDays: return 2'592'000;
    case HistoryRetention::ThreeMonths: return 7'776'000;
    case HistoryRetention::OneYear: return 31'536'000;
    case HistoryRetention::Indefinite: break;
  }
  return std::nullopt;
}

// In seconds as well: 3 * 3,600 = 10,800 and 7 * 86,400 = 604,800. Indefinite leaves the switch
// and gives none.
std::optional<std::uint64_t> recording_retention_seconds(RecordingRetention retention) {
  switch (retention) {
    case RecordingRetention::ThreeHours: return 10'800;
    case RecordingRetention::OneDay: return 86'400;
    case RecordingRetention::OneWeek: return 604'800;
    case RecordingRetention::Indefinite: break;
  }
  return std::nullopt;
}

Settings default_settings() { return Settings{}; }
std::string default_accent_color() { return "magenta"; }
std::string default_background_mode() { return "dark"; }

// Writes every key, even one still at its default, in the order of these assignments. A new
// setting needs its line here and its counterpart in read_settings_fields, or it is lost between
// saving and loading.
Json settings_json(const Settings& settings) {
  Json json = Json::object();
  json["cleanup_mode"] = enum_json(cleanup_mode_json_names, settings.cleanup_mode);
  json["cleanup_level"] = enum_json(cleanup_level_json_names, settings.cleanup_level);
  json["asr_model"] = enum_json(asr_model_json_names, settings.asr_model);
  json["display_name"] = settings.display_name;
  json["email_greeting"] = settings.email_greeting;
  json["email_sign_off"] = settings.email_sign_off;
  json["email_signature"] = settings.email_signature;
  // The accent color and the background mode are written as plain text, without a name table as
  // the enum settings have, so this step does not limit them to known values.
  json["accent_color"] = settings.accent_color;
  json["background_mode"] = settings.background_mode;
  json["overlay_corner"] = enum_json(overlay_corner_json_names, settings.overlay_corner);
  json["language"] = enum_json(language_json_names, settings.language);
  json["hotkey"] = enum_json(hotkey_json_names, settings.hotkey);
  json["history_retention"] = enum_json(history_retention_json_names, settings.history_retention);
  // Shares the name table of history_retention: a name changed there changes the stored form of
  // both settings.
  json["cloud_history_retention"] = enum_json(history_retention_json_names, settings.cloud_history_retention);
  json["recording_retention"] = enum_json(recording_retention_json_names, settings.recording_retention);
  json["crash_reporting_enabled"] = settings.crash_reporting_enabled;
  json["usage_insights_enabled"] = settings.usage_insights_enabled;
  json["cloud_provider"] = enum_json(cloud_provider_json_names, settings.cloud_provider);
  json["cloud_model"] = settings.cloud_model;
  json["language_chosen"] = settings.language_chosen;
  json["onboarding_completed"] = settings.onboarding_completed;
  json["recording_transcription_enabled"] = settings.recording_transcription_enabled;
  return json;
}

std::expected<Settings, JsonError> read_settings(const JsonNode& node) {
  JsonRecordReader fields(node);
  // The fields are all read before finish decides between the settings and an error, so a partly
  // read record is not returned from here as a success.
  Settings settings = read_settings_fields(fields, StoredSettingsReaders{});
  return fields.finish(std::move(settings));
}

std::expected<std::string, JsonError> serialize_settings(const Settings& settings) {
  return write_json_pretty(settings_json(settings));
}

std::expected<Settings, JsonError> deserialize_settings(std::string_view text) {
  return read_json_text(text, read_settings);
}

std::expected<std::string, JsonError> settings_ui_json(const Settings& settings) {
  return write_json_compact(settings_json(settings));
}

}  // namespace nuvra
