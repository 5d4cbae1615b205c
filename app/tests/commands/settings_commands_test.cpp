/*
 * Checks how the settings page reads and replaces the settings record. A set_settings call first
 * reads its argument; if that fails, it answers a rejection and nothing else happens. Otherwise
 * the new record becomes current, the bar is sent its accent and corner, and the title bar
 * callback is told whether the theme is dark, even when saving to disk is refused. The fixture's
 * services wire the live settings to a recording event sink and a list of theme calls, and the
 * inherited fixture collects the follow-up threads and bar replacements.
 */
#include "app/commands/settings_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/tests/records/live_settings_fixture.h"
#include "core/json/strict_json.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using test::RecordedEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

RecordedEvent bar_settings_event(std::string payload) {
  return {"kovi_bar", "kovi://flowbar/settings", std::move(payload)};
}

class SettingsCommandsTest : public test::LiveSettingsTest {
 protected:
  CommandAnswer set_settings(std::string_view arguments) {
    const auto parsed = parse_strict_json(arguments);
    if (!parsed) {
      ADD_FAILURE() << "bad test arguments: " << arguments;
      // The failure is already recorded; the empty rejection only gives the caller something to
      // compare.
      return std::unexpected(CommandRejection{});
    }
    return set_settings_command(services, JsonNode(*parsed));
  }

  // A record the hub set earlier, with something in every kind of field.
  Settings earlier_settings() {
    Settings settings = default_settings();
    settings.cleanup_mode = CleanupMode::Raw;
    settings.asr_model = AsrModel::Base;
    settings.display_name = "Ana";
    settings.email_signature = "— Ana";
    settings.accent_color = "teal";
    settings.overlay_corner = OverlayCorner::TopRight;
    settings.hotkey = Hotkey::LeftControl;
    settings.crash_reporting_enabled = false;
    settings.cloud_model = "claude";
    return settings;
  }

  test::RecordingEventSink events;
  std::vector<bool> title_bars_dark;
  SettingsCommandServices services{live, events, [this](bool dark) { title_bars_dark.push_back(dark); }};
};

TEST_F(SettingsCommandsTest, GetSettingsAnswersTheStoredFormWithoutWhiteSpace) {
  // The handle has not been filled yet, so the defaults are answered and not an error.
  EXPECT_EQ(get_settings_command(live), settings_ui_json(default_settings()).value())
      << "the defaults before start-up opened the store";

  Settings settings = earlier_settings();
  // Quotes, a line break, a tab, a backslash and a non-ASCII letter check that the answer escapes
  // text as the stored form does.
  settings.display_name = "Zoë \"Z\"\n\t\\";
  handle.fill(settings);
  const std::string stored = serialize_settings(settings).value();
  // ordered_json keeps the fields in their stored order, where plain json would sort them and the
  // texts would differ. dump() without an indent removes the white space.
  EXPECT_EQ(get_settings_command(live), nlohmann::ordered_json::parse(stored).dump());
}

TEST_F(SettingsCommandsTest, SetSettingsReplacesTheWholeRecordAndTellsTheBar) {
  handle.fill(earlier_settings());
  // An unknown key such as future_key is ignored, and fields that are left out fall back to their
  // defaults.
  EXPECT_EQ(set_settings(R"({"settings":{"cleanup_mode":"local","cleanup_level":"high","future_key":[1]}})"),
            "null");

  Settings expected = default_settings();
  expected.cleanup_level = CleanupLevel::High;
  EXPECT_EQ(live.settings_snapshot(), expected) << "no merge with what was set before";
  EXPECT_EQ(on_disk(), expected);
  // The bar gets the defaults and not the earlier teal and top right, since the call named neither
  // field.
  EXPECT_THAT(events.events(),
              ElementsAre(bar_settings_event(R"({"accent":"magenta","overlay_corner":"bottom_right"})")));
  EXPECT_THAT(title_bars_dark, ElementsAre(true));
  // The mode, the model and the corner changed.
  EXPECT_THAT(held_thread_names(), ElementsAre("asr model reload", "worker restart after settings change"));
  EXPECT_EQ(bar_replacements, 1);
}

TEST_F(SettingsCommandsTest, TheBarGetsTheAccentAsGivenAndTheHubItsThemeOnEveryCall) {
  handle.fill(default_settings());
  // Only "light" in upper or lower case gives a light title bar. The value is not trimmed, so
  // "light " with a space counts as dark, like an empty one.
  const struct {
    const char* background_mode;
    bool dark;
  } themes[] = {{"LIGHT", false}, {"Light", false}, {"light ", true}, {"dark", true}, {"", true}};
  for (const auto& [background_mode, dark] : themes) {
    SCOPED_TRACE(background_mode);
    events.clear();
    title_bars_dark.clear();
    nlohmann::json arguments = {{"settings",
                                 {{"cleanup_mode", "local"},
                                  {"cleanup_level", "light"},
                                  {"accent_color", "  sky \"blue\" "},
                                  {"background_mode", background_mode},
                                  {"overlay_corner", "top_right"}}}};
    // The second call sends an identical record, which still has to be announced to the bar and
    // the hub.
    for (int call = 0; call < 2; ++call) EXPECT_EQ(set_settings(arguments.dump()), "null");
    EXPECT_EQ(live.settings_snapshot().accent_color, "  sky \"blue\" ");
    EXPECT_EQ(events.events(),
              std::vector<RecordedEvent>(
                  2, bar_settings_event(R"({"accent":"  sky \"blue\" ","overlay_corner":"top_right"})")));
    // Two equal entries for each theme: one from each call.
    EXPECT_EQ(title_bars_dark, std::vector<bool>(2, dark)) << "also when nothing changed";
  }
  // The counter runs over all ten calls. Only the first of them moves the corner, from bottom
  // right to top right; the other nine find it there already.
  EXPECT_EQ(bar_replacements, 1) << "re-placed once, when the corner changed";
  EXPECT_THAT(held_thread_names(), IsEmpty());
}

TEST_F(SettingsCommandsTest, LanguageNullStoresSpanish) {
  Settings english = default_settings();
  // The store starts in English, so Spanish afterwards can only come from the null.
  english.language = Language::English;
  handle.fill(english);
  EXPECT_EQ(set_settings(R"({"settings":{"cleanup_mode":"local","cleanup_level":"light","language":null}})"),
            "null");
  EXPECT_EQ(live.settings_snapshot().language, Language::Spanish);
  EXPECT_EQ(on_disk().language, Language::Spanish);
}

TEST_F(SettingsCommandsTest, AnUnreadableArgumentChangesNothing) {
  handle.fill(earlier_settings());
  // Applying the same record once writes the settings file, which gives the cases below something
  // on disk to compare with.
  ASSERT_TRUE(live.apply_settings_change(earlier_settings()).has_value());
  const std::string file_before = test::read_bytes(settings_path());
  const std::string prefix = "invalid args `settings` for command `set_settings`: ";
  // Key and variant names are case-sensitive: "Settings" counts as a missing key and "Fn" as an
  // unknown variant. A field of the wrong type rejects the whole record; the valid fields beside
  // it are not applied.
  const struct {
    std::string arguments;
    std::string rejection;
  } cases[] = {
      {R"({})", prefix + "command set_settings missing required key settings"},
      {R"({"Settings":{"cleanup_mode":"raw","cleanup_level":"none"}})",
       prefix + "command set_settings missing required key settings"},
      {R"({"settings":{"cleanup_mode":"local"}})", prefix + "missing field `cleanup_level`"},
      {R"({"settings":{"cleanup_mode":"local","cleanup_level":"light","hotkey":"Fn"}})",
       prefix + "unknown variant `Fn`, expected one of `fn`, `right_shift`, `left_shift`, `left_control`"},
      {R"({"settings":{"cleanup_mode":"local","cleanup_level":"light","display_name":3}})",
       prefix + "invalid type: integer `3`, expected a string"},
      {R"({"settings":"cleanup_mode=local"})",
       prefix + R"(invalid type: string "cleanup_mode=local", expected struct Settings)"},
  };
  for (const auto& [arguments, rejection] : cases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(set_settings(arguments), std::unexpected(CommandRejection{rejection}));
    // These checks run after each case, so a side effect is reported with the arguments that
    // caused it.
    EXPECT_EQ(live.settings_snapshot(), earlier_settings());
    EXPECT_EQ(test::read_bytes(settings_path()), file_before);
    EXPECT_THAT(events.events(), IsEmpty());
    EXPECT_THAT(title_bars_dark, IsEmpty());
    EXPECT_THAT(held_thread_names(), IsEmpty());
    EXPECT_EQ(bar_replacements, 0);
  }
}

TEST_F(SettingsCommandsTest, ALockedStoreRejectsTheSaveButTheChangeIsCurrentAndAnnounced) {
  handle.fill(default_settings());
  lock_store("settings");
  // The caller is told that the save failed, although the new values are already in use.
  EXPECT_EQ(
      set_settings(R"({"settings":{"cleanup_mode":"local","cleanup_level":"high","accent_color":"teal",)"
                   R"("background_mode":"light"}})"),
      std::unexpected(CommandRejection{"settings is locked pending storage-key resolution"}));
  EXPECT_FALSE(std::filesystem::exists(settings_path()));

  // Reading through the command shows that the change is current in memory, while the check above
  // found no file.
  const auto answer = nlohmann::json::parse(get_settings_command(live));
  EXPECT_EQ(answer.at("cleanup_level"), "high");
  EXPECT_EQ(answer.at("accent_color"), "teal");
  EXPECT_THAT(events.events(),
              ElementsAre(bar_settings_event(R"({"accent":"teal","overlay_corner":"bottom_right"})")));
  // The background mode of the unsaved record decides the title bar: "light" gives false.
  EXPECT_THAT(title_bars_dark, ElementsAre(false));
}

}  // namespace
}  // namespace nuvra
