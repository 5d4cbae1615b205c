/*
 * Pins the settings record in its two written forms, the indented one that is stored and the
 * compact one for the UI, along with the rules for reading it back. Reading is strict about
 * required keys, value types, enumeration names and duplicate keys, but skips unknown keys and
 * fills absent optional ones from the defaults. One error rejects the record as a whole. The later
 * tests fix the enumeration names, the retention periods in seconds and the recognition of Spanish
 * locale names.
 */
#include "core/records/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/json/json_error.h"
#include "core/json/strict_json.h"
#include "core/text/spanish_locale.h"

namespace nuvra {
namespace {

using ::testing::HasSubstr;

// Serves both as the expected output and as input, so a new field or a changed default has to be
// entered here. Key order, indent and the missing final line break all count.
const std::string default_settings_text = R"({
  "cleanup_mode": "local",
  "cleanup_level": "light",
  "asr_model": "small",
  "display_name": "",
  "email_greeting": "",
  "email_sign_off": "",
  "email_signature": "",
  "accent_color": "magenta",
  "background_mode": "dark",
  "overlay_corner": "bottom_right",
  "language": "spanish",
  "hotkey": "fn",
  "history_retention": "thirty_days",
  "cloud_history_retention": "thirty_days",
  "recording_retention": "three_hours",
  "crash_reporting_enabled": true,
  "usage_insights_enabled": true,
  "cloud_provider": "gemini",
  "cloud_model": "",
  "language_chosen": false,
  "onboarding_completed": false,
  "recording_transcription_enabled": true
})";

// Moves every field off its default. The texts hold quotes, a backslash, a line break, a tab and
// non-ASCII letters, so a round trip also tests the escaping.
Settings every_field_changed() {
  Settings settings;
  settings.cleanup_mode = CleanupMode::Raw;
  settings.cleanup_level = CleanupLevel::High;
  settings.asr_model = AsrModel::Base;
  settings.display_name = "Zoë \"Z\" Núñez";
  settings.email_greeting = "Hola,\n";
  settings.email_sign_off = "Saludos\\";
  settings.email_signature = "\t— Z";
  settings.accent_color = "teal";
  // Accepted with a capital letter because this field is free text, as the accent colour is. The
  // fields with a fixed list of names match case exactly.
  settings.background_mode = "Light";
  settings.overlay_corner = OverlayCorner::TopRight;
  settings.language = Language::English;
  settings.hotkey = Hotkey::LeftControl;
  settings.history_retention = HistoryRetention::Indefinite;
  settings.cloud_history_retention = HistoryRetention::OneYear;
  settings.recording_retention = RecordingRetention::OneWeek;
  settings.crash_reporting_enabled = false;
  settings.usage_insights_enabled = false;
  settings.cloud_provider = CloudProvider::OpenAi;
  settings.cloud_model = "gpt-4o-mini";
  settings.language_chosen = true;
  settings.onboarding_completed = true;
  settings.recording_transcription_enabled = false;
  return settings;
}

TEST(Settings, DefaultsSerialiseExactly) {
  EXPECT_EQ(serialize_settings(default_settings()), default_settings_text);
  EXPECT_EQ(deserialize_settings(default_settings_text), default_settings());
  // These two defaults are also available through functions of their own, which must agree with
  // the record's text above.
  EXPECT_EQ(default_accent_color(), "magenta");
  EXPECT_EQ(default_background_mode(), "dark");
}

TEST(Settings, EveryFieldSurvivesTheStoredAndTheUiForm) {
  const Settings settings = every_field_changed();
  EXPECT_EQ(deserialize_settings(serialize_settings(settings).value()), settings);

  const std::string ui = settings_ui_json(settings).value();
  // The UI form has the same keys in the same order, but with no spaces after colons and commas.
  EXPECT_THAT(ui, HasSubstr(R"({"cleanup_mode":"raw","cleanup_level":"high","asr_model":"base",)"));
  // The email greeting contains a line break. It must come out as an escape, so that the UI form
  // stays on one line.
  EXPECT_EQ(ui.find('\n'), std::string::npos);
  const auto parsed = parse_strict_json(ui).value();
  // The UI form is read by the same field reader as a parsed record, so the two forms differ only
  // in layout.
  EXPECT_EQ(read_settings(JsonNode(parsed)), settings);
}

TEST(Settings, UiFormOfTheDefaultsIsCompact) {
  // Neighbouring literals are joined by the language, so this is one unbroken line.
  EXPECT_EQ(
      settings_ui_json(default_settings()),
      R"({"cleanup_mode":"local","cleanup_level":"light","asr_model":"small","display_name":"",)"
      R"("email_greeting":"","email_sign_off":"","email_signature":"","accent_color":"magenta",)"
      R"("background_mode":"dark","overlay_corner":"bottom_right","language":"spanish","hotkey":"fn",)"
      R"("history_retention":"thirty_days","cloud_history_retention":"thirty_days",)"
      R"("recording_retention":"three_hours","crash_reporting_enabled":true,"usage_insights_enabled":true,)"
      R"("cloud_provider":"gemini","cloud_model":"","language_chosen":false,"onboarding_completed":false,)"
      R"("recording_transcription_enabled":true})");
}

TEST(Settings, AbsentFieldsTakeTheirDefaultsAndUnknownKeysAreSkipped) {
  Settings expected = default_settings();
  expected.cleanup_mode = CleanupMode::Raw;
  expected.cleanup_level = CleanupLevel::None;
  // The two cleanup fields are given because they have no fallback when read: a record without
  // either one is refused, even though default_settings has values for both.
  EXPECT_EQ(deserialize_settings(R"({"cleanup_mode": "raw", "cleanup_level": "none"})"), expected);
  // The same values with the keys in the other order and an unknown key between them whose value
  // is nested. The reader must skip that whole value and carry on.
  EXPECT_EQ(
      deserialize_settings(R"({"cleanup_level": "none", "future": {"a": [1, null]}, "cleanup_mode": "raw"})"),
      expected);
  // White space around the record is allowed. Language is a special case, since null there means
  // Spanish, while null for accent_color or asr_model is refused as a wrong type.
  EXPECT_EQ(deserialize_settings("\r\n\t {\"cleanup_mode\": \"raw\", \"cleanup_level\": \"none\", "
                                 "\"language\": null} \n"),
            expected)
      << "null language reads as spanish";
}

// Any of these makes the whole record unreadable; the error names what was wrong.
TEST(Settings, InvalidRecordsAreRejectedWhole) {
  // Names must match whole and in exact case: "Fn" fails and the error lists the permitted names,
  // and "f" is not taken as a shortened "fn". A repeated key is refused even when both values
  // agree. Anything but white space after the closing brace is a syntax error, and "true" in
  // quotes is not a boolean.
  const struct {
    std::string text;
    JsonErrorKind kind;
    std::string mentions;
  } cases[] = {
      {R"({"cleanup_mode": "raw"})", JsonErrorKind::MissingField, "cleanup_level"},
      {R"({"cleanup_level": "none", "asr_model": "base"})", JsonErrorKind::MissingField, "cleanup_mode"},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none", "accent_color": null})", JsonErrorKind::WrongType,
       "accent_color"},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none", "hotkey": "Fn"})", JsonErrorKind::UnknownName,
       R"("fn", "right_shift", "left_shift", "left_control")"},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none", "hotkey": "f"})", JsonErrorKind::UnknownName,
       R"("f")"},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none", "cleanup_mode": "raw"})",
       JsonErrorKind::DuplicateKey, "cleanup_mode"},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none"} x)", JsonErrorKind::Syntax, ""},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none"}{})", JsonErrorKind::Syntax, ""},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none", "crash_reporting_enabled": "true"})",
       JsonErrorKind::WrongType, "crash_reporting_enabled"},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none", "cloud_model": 4})", JsonErrorKind::WrongType,
       "cloud_model"},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none", "cloud_provider": {"gemini": null}})",
       JsonErrorKind::WrongType, "cloud_provider"},
      {R"({"cleanup_mode": "raw", "cleanup_level": "none", "asr_model": null})", JsonErrorKind::WrongType,
       "asr_model"},
      {R"(["raw", "none"])", JsonErrorKind::WrongType, ""},
      {"", JsonErrorKind::Syntax, ""},
  };
  for (const auto& invalid : cases) {
    SCOPED_TRACE(invalid.text);
    const auto read = deserialize_settings(invalid.text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, invalid.kind);
    // The kind is compared exactly but the text only for the part that matters, so the wording
    // around it may change without breaking this test.
    EXPECT_THAT(json_error_text(read.error()), HasSubstr(invalid.mentions));
  }
}

TEST(Settings, EnumerationNamesAndNumbers) {
  // Fixes the number behind the name: inserting or reordering levels would change it for any code
  // that uses the numeric value.
  EXPECT_EQ(static_cast<int>(CleanupLevel::High), 3);
  // Names of several words are written in lower case with underscores, so OpenAi becomes
  // "open_ai", not "openai".
  EXPECT_EQ(json_enum_name(cleanup_level_json_names, CleanupLevel::Medium), "medium");
  EXPECT_EQ(json_enum_name(cloud_provider_json_names, CloudProvider::OpenAi), "open_ai");
  EXPECT_EQ(json_enum_name(overlay_corner_json_names, OverlayCorner::TopRight), "top_right");
  EXPECT_EQ(json_enum_name(recording_retention_json_names, RecordingRetention::OneDay), "one_day");
  EXPECT_EQ(json_enum_name(history_retention_json_names, HistoryRetention::ThreeMonths), "three_months");
  EXPECT_EQ(json_enum_name(hotkey_json_names, Hotkey::RightShift), "right_shift");
}

TEST(Settings, RetentionPeriods) {
  // Periods use fixed lengths: a day is 86'400 seconds, three months are 90 days (7'776'000) and a
  // year is 365 days (31'536'000), with no regard to the calendar.
  EXPECT_EQ(history_retention_seconds(HistoryRetention::ThirtyDays), 2'592'000u);
  EXPECT_EQ(history_retention_seconds(HistoryRetention::ThreeMonths), 7'776'000u);
  EXPECT_EQ(history_retention_seconds(HistoryRetention::OneYear), 31'536'000u);
  // No period is given as nullopt and not as 0, because a period of zero is a real one that covers
  // everything in the past.
  EXPECT_EQ(history_retention_seconds(HistoryRetention::Indefinite), std::nullopt);
  EXPECT_EQ(recording_retention_seconds(RecordingRetention::ThreeHours), 10'800u);
  EXPECT_EQ(recording_retention_seconds(RecordingRetention::OneDay), 86'400u);
  EXPECT_EQ(recording_retention_seconds(RecordingRetention::OneWeek), 604'800u);
  EXPECT_EQ(recording_retention_seconds(RecordingRetention::Indefinite), std::nullopt);
}

TEST(SpanishLocale, PrimaryPartMustBeEsInAnyCase) {
  // Only the part before the first "-" or "_" counts, compared without regard to case. The
  // separator may be missing, as in "es", or have nothing after it, as in "es-".
  for (const std::string_view spanish : {"es", "ES", "Es", "eS", "es-MX", "es_419", "es-"}) {
    EXPECT_TRUE(is_spanish_locale(spanish)) << spanish;
  }
  // "esp" and "es" followed by the two UTF-8 bytes of ñ have a longer primary part, so a prefix
  // comparison would be wrong. In "-es" and "_es" the part before the separator is empty.
  for (const std::string_view other : {"esp", "e", "", "-es", "en-US", "s", "en", "es\xc3\xb1", "_es"}) {
    EXPECT_FALSE(is_spanish_locale(other)) << other;
  }
}

}  // namespace
}  // namespace nuvra
