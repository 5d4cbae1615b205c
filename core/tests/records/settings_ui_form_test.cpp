/*
 * Covers reading settings that arrive from the UI as JSON. A text goes through the strict parser
 * and then through read_settings_ui_form, which returns either complete settings or an error with
 * a kind and a finished message. Absent optional keys take the defaults and unknown keys are
 * skipped. The messages are compared in full because they are shown to the user, so their
 * punctuation and quoting are part of the contract.
 */
#include "core/records/settings_ui_form.h"

#include <gtest/gtest.h>

#include <string>

#include "core/json/strict_json.h"

namespace nuvra {
namespace {

// Input that is not JSON at all is a mistake in the test, so it is reported as a failure here.
// ADD_FAILURE lets the function go on and return the error, where a fatal assertion would not
// compile in a function that returns a value.
std::expected<Settings, JsonError> read_ui_form_text(std::string_view text) {
  const auto parsed = parse_strict_json(text);
  if (!parsed) {
    ADD_FAILURE() << "bad test JSON: " << text;
    return std::unexpected(parsed.error());
  }
  return read_settings_ui_form(JsonNode(*parsed));
}

TEST(SettingsUiForm, AbsentKeysTakeTheDefaultsAndUnknownKeysAreSkipped) {
  Settings expected = default_settings();
  expected.cleanup_mode = CleanupMode::Raw;
  expected.cleanup_level = CleanupLevel::High;
  EXPECT_EQ(read_ui_form_text(R"({"cleanup_mode":"raw","cleanup_level":"high"})"), expected);
  // Keys are matched in exact case, so "Hotkey" is just another unknown key. Its invalid value is
  // never examined and the hotkey stays at the default.
  EXPECT_EQ(read_ui_form_text(R"({"cleanup_level":"high","theme":{"x":[1,null]},"cleanup_mode":"raw",)"
                              R"("Hotkey":"nonsense","language":null})"),
            expected)
      << "unknown keys, whatever their values, and a null language (spanish)";

  // Builds on the cleanup values set above. Spaces around the colour, an empty background mode and
  // a line break in the name must all arrive unchanged, without trimming or a fallback to the
  // default.
  expected.language = Language::English;
  expected.accent_color = "  teal ";
  expected.background_mode = "";
  expected.display_name = "Zoë \"Z\"\n";
  EXPECT_EQ(
      read_ui_form_text(R"({"cleanup_mode":"raw","cleanup_level":"high","language":"english",)"
                        R"("accent_color":"  teal ","background_mode":"","display_name":"Zoë \"Z\"\n"})"),
      expected)
      << "texts are taken as given";
}

TEST(SettingsUiForm, ReadsBackEveryFieldOfItsOwnAnswer) {
  // Display name, accent colour, background mode and language keep their defaults here; the test
  // above covers them with other values. Between them the two tests move every field.
  Settings settings;
  settings.cleanup_mode = CleanupMode::Raw;
  settings.cleanup_level = CleanupLevel::None;
  settings.asr_model = AsrModel::Base;
  settings.email_greeting = "Hola,";
  settings.email_sign_off = "Saludos";
  settings.email_signature = "— Z";
  settings.overlay_corner = OverlayCorner::TopRight;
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
  // Runs the writer and the reader back to back, so a key or enumeration name spelled differently
  // in the two would fail here.
  EXPECT_EQ(read_ui_form_text(settings_ui_json(settings).value()), settings);
}

// The hub shows these texts after the command's own prefix.
TEST(SettingsUiForm, RejectsWithTheHubsMessages) {
  // When both required keys are absent, cleanup_mode is the one named. Two permitted names are
  // joined as "`raw` or `local`", three or more are listed after "one of". A value of the wrong
  // type is described by what was found: 3 is an integer, -1.5 a number, and arrays and objects
  // are named without their contents. At the top level the expected thing is "struct Settings".
  const struct {
    std::string text;
    JsonErrorKind kind;
    std::string message;
  } cases[] = {
      {R"({})", JsonErrorKind::MissingField, "missing field `cleanup_mode`"},
      {R"({"cleanup_mode":"raw"})", JsonErrorKind::MissingField, "missing field `cleanup_level`"},
      {R"({"cleanup_level":"none","display_name":"Ana"})", JsonErrorKind::MissingField,
       "missing field `cleanup_mode`"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","hotkey":"Fn"})", JsonErrorKind::UnknownName,
       "unknown variant `Fn`, expected one of `fn`, `right_shift`, `left_shift`, `left_control`"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","hotkey":"fn "})", JsonErrorKind::UnknownName,
       "unknown variant `fn `, expected one of `fn`, `right_shift`, `left_shift`, `left_control`"},
      {R"({"cleanup_mode":"Raw","cleanup_level":"none"})", JsonErrorKind::UnknownName,
       "unknown variant `Raw`, expected `raw` or `local`"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","language":"English"})", JsonErrorKind::UnknownName,
       "unknown variant `English`, expected `english` or `spanish`"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","cloud_provider":"openai"})",
       JsonErrorKind::UnknownName,
       "unknown variant `openai`, expected one of `anthropic`, `open_ai`, `gemini`"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","display_name":3})", JsonErrorKind::WrongType,
       "invalid type: integer `3`, expected a string"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","accent_color":null})", JsonErrorKind::WrongType,
       "invalid type: null, expected a string"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","hotkey":-1.5})", JsonErrorKind::WrongType,
       "invalid type: number `-1.5`, expected a string"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","asr_model":["small"]})", JsonErrorKind::WrongType,
       "invalid type: array, expected a string"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","crash_reporting_enabled":"true"})",
       JsonErrorKind::WrongType, R"(invalid type: string "true", expected a boolean)"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","onboarding_completed":0})", JsonErrorKind::WrongType,
       "invalid type: integer `0`, expected a boolean"},
      {R"({"cleanup_mode":"raw","cleanup_level":"none","language":true})", JsonErrorKind::WrongType,
       "invalid type: boolean `true`, expected a string"},
      // A value of the wrong form is reported before a missing required key.
      {R"({"hotkey":{}})", JsonErrorKind::WrongType, "invalid type: object, expected a string"},
      {R"(["raw","none"])", JsonErrorKind::WrongType, "invalid type: array, expected struct Settings"},
      {R"(null)", JsonErrorKind::WrongType, "invalid type: null, expected struct Settings"},
  };
  for (const auto& [text, kind, message] : cases) {
    SCOPED_TRACE(text);
    const auto read = read_ui_form_text(text);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().kind, kind);
    // Full equality, unlike a search for a part of the text: the message holds no field name for a
    // wrong type, and an addition of one would fail here.
    EXPECT_EQ(read.error().message, message);
  }
}

}  // namespace
}  // namespace nuvra
