#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/json_enum.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// Every choice the user makes, one record per process, stored in "settings.json" (settings_store.h)
// and exchanged with the hub in the same JSON form. The enumerations' numbers are their positions;
// other code indexes tables by them (the clean-up level picks prompt sentences and gate thresholds).

enum class CleanupMode : std::uint8_t { Raw, Local };
enum class CleanupLevel : std::uint8_t { None, Light, Medium, High };
enum class AsrModel : std::uint8_t { Base, Small };
enum class OverlayCorner : std::uint8_t { BottomRight, TopRight };
enum class Language : std::uint8_t { English, Spanish };
enum class Hotkey : std::uint8_t { Fn, RightShift, LeftShift, LeftControl };
enum class HistoryRetention : std::uint8_t { ThirtyDays, ThreeMonths, OneYear, Indefinite };
enum class RecordingRetention : std::uint8_t { ThreeHours, OneDay, OneWeek, Indefinite };
enum class CloudProvider : std::uint8_t { Anthropic, OpenAi, Gemini };

// The only JSON form of each value, in files, UI answers and arguments, and event payloads.
inline constexpr JsonEnumNames<CleanupMode, 2> cleanup_mode_json_names{{"raw", "local"}};
inline constexpr JsonEnumNames<CleanupLevel, 4> cleanup_level_json_names{{"none", "light", "medium", "high"}};
inline constexpr JsonEnumNames<AsrModel, 2> asr_model_json_names{{"base", "small"}};
inline constexpr JsonEnumNames<OverlayCorner, 2> overlay_corner_json_names{{"bottom_right", "top_right"}};
inline constexpr JsonEnumNames<Language, 2> language_json_names{{"english", "spanish"}};
inline constexpr JsonEnumNames<Hotkey, 4> hotkey_json_names{
    {"fn", "right_shift", "left_shift", "left_control"}};
inline constexpr JsonEnumNames<HistoryRetention, 4> history_retention_json_names{
    {"thirty_days", "three_months", "one_year", "indefinite"}};
inline constexpr JsonEnumNames<RecordingRetention, 4> recording_retention_json_names{
    {"three_hours", "one_day", "one_week", "indefinite"}};
inline constexpr JsonEnumNames<CloudProvider, 3> cloud_provider_json_names{
    {"anthropic", "open_ai", "gemini"}};

// How long kept items live, in seconds; none for indefinite (nothing expires).
std::optional<std::uint64_t> history_retention_seconds(HistoryRetention retention);
std::optional<std::uint64_t> recording_retention_seconds(RecordingRetention retention);

// The 22 fields in their declared order, which is the order of the JSON keys.
struct Settings {
  CleanupMode cleanup_mode = CleanupMode::Local;
  CleanupLevel cleanup_level = CleanupLevel::Light;
  AsrModel asr_model = AsrModel::Small;
  std::string display_name;
  std::string email_greeting;
  std::string email_sign_off;
  std::string email_signature;
  std::string accent_color = "magenta";
  // The hub's caption is drawn dark unless this is "light" in any letter case.
  std::string background_mode = "dark";
  OverlayCorner overlay_corner = OverlayCorner::BottomRight;
  Language language = Language::Spanish;
  Hotkey hotkey = Hotkey::Fn;
  HistoryRetention history_retention = HistoryRetention::ThirtyDays;
  HistoryRetention cloud_history_retention = HistoryRetention::ThirtyDays;
  RecordingRetention recording_retention = RecordingRetention::ThreeHours;
  bool crash_reporting_enabled = true;
  bool usage_insights_enabled = true;
  CloudProvider cloud_provider = CloudProvider::Gemini;
  // Empty means the provider's own default model.
  std::string cloud_model;
  bool language_chosen = false;
  bool onboarding_completed = false;
  bool recording_transcription_enabled = true;

  friend bool operator==(const Settings&, const Settings&) = default;
};

Settings default_settings();
std::string default_accent_color();
std::string default_background_mode();

// The record as JSON, every key written, in declared order.
nlohmann::ordered_json settings_json(const Settings& settings);
// Reads a record: cleanup_mode and cleanup_level are required, every other absent key takes its
// default, null is taken only for language (as spanish), unknown keys are skipped. Any error rejects
// the whole record. set_settings reads its argument with this.
[[nodiscard]] std::expected<Settings, JsonError> read_settings(const JsonNode& node);

// The stored form: pretty-printed, two-space indent, no line break after the closing brace.
[[nodiscard]] std::expected<std::string, JsonError> serialize_settings(const Settings& settings);
// Strict: one object and nothing after it but JSON white space; a repeated key is an error.
[[nodiscard]] std::expected<Settings, JsonError> deserialize_settings(std::string_view text);

// The hub's form (get_settings): the same keys and values, compact.
[[nodiscard]] std::expected<std::string, JsonError> settings_ui_json(const Settings& settings);

}  // namespace nuvra
