/*
 * Checks the clipboard, status, language, sound settings, note card and start-at-login commands
 * against fakes of the platform. A platform failure does not become an error for the page: the
 * answer is "false" or "null", and the sound settings command also writes the reason to the log.
 * The clipboard tests share one SyntheticKeyboard between the copy command and the selection read,
 * because that object makes the two take turns.
 */
#include "app/commands/platform_status_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "app/dictation/own_input_window.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/tests/commands/command_rig.h"
#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "platform/fake/fake_autostart.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/fake/fake_window_shell.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;

// The clipboard as the dictation engine shares it.
struct EngineClipboard {
  // Members are built in the order they are declared, so own_input and keyboard have to stay below
  // the fakes they are given.
  test::FakeClock clock;
  test::FakeClipboard clipboard;
  test::FakeSyntheticInput input;
  OwnInputWindow own_input{clock};
  SyntheticKeyboard keyboard{input, clipboard, clock, own_input};
};

TEST(PlatformStatusCommands, CopyingATextSaysWhetherItIsOnTheClipboard) {
  EngineClipboard engine;
  engine.clipboard.user_copies_text("older");
  const nlohmann::json arguments = parse_strict_json(R"({"text": "Meeting at ten"})").value();
  EXPECT_EQ(copy_to_clipboard_command(engine.keyboard, JsonNode(arguments)).value(), "true");
  EXPECT_EQ(engine.clipboard.text(), "Meeting at ten");

  // The refused write leaves the clipboard as it was, so the text from the first, successful copy
  // is still there.
  engine.clipboard.fail_writes(ClipboardError::Refused);
  EXPECT_EQ(copy_to_clipboard_command(engine.keyboard, JsonNode(arguments)).value(), "false");
  EXPECT_EQ(engine.clipboard.text(), "Meeting at ten");
}

// A page's copy that comes while a voice command reads the selection waits for the read: it is not
// taken for the selection, and putting the user's text back afterwards does not overwrite it.
TEST(PlatformStatusCommands, ACopyTakesItsTurnWithASelectionRead) {
  EngineClipboard engine;
  engine.clipboard.user_copies_text("the user's text");
  const nlohmann::json arguments = parse_strict_json(R"({"text": "Meeting at ten"})").value();
  std::future<std::string> copied;
  // The callback runs when the selection read sends its keys, which places the copy in the middle
  // of the read.
  engine.input.on_send([&](const std::vector<SyntheticKey>&) {
    // The read may send keys more than once; only the first send starts a copy.
    if (copied.valid()) return;
    // The copy needs a thread of its own. Run inside this callback, it would wait for a read that
    // cannot go on until the callback returns.
    copied = std::async(std::launch::async, [&] {
      return copy_to_clipboard_command(engine.keyboard, JsonNode(arguments)).value();
    });
    // Time for a copy that does not wait its turn to reach the clipboard during the read.
    (void)copied.wait_for(std::chrono::milliseconds(200));
  });
  // Nothing puts a selection on the clipboard during the read, so it has to end without a text. A
  // value here would be the page's copy or the user's older text.
  EXPECT_EQ(engine.keyboard.copy_selection_text(), std::nullopt);
  ASSERT_TRUE(copied.valid());
  // get() waits for the copy to finish, so the clipboard is compared only after both the read and
  // the copy are done.
  EXPECT_EQ(copied.get(), "true");
  EXPECT_EQ(engine.clipboard.text(), "Meeting at ten");
}

TEST(PlatformStatusCommands, TheMicrophoneIsNeverDeniedAndAccessibilityAlwaysGranted) {
  EXPECT_EQ(get_status_command(), R"({"accessibility":true,"microphone":true})");
}

TEST(PlatformStatusCommands, TheLanguageIsTheOneTheProgramStartedIn) {
  test::CommandRig rig;
  rig.state.running_language = Language::Spanish;
  // The whole record is fetched and sent back with one field changed, because set_settings
  // replaces the record and does not merge.
  nlohmann::json settings = nlohmann::json::parse(rig.call("get_settings").json);
  settings["language"] = "english";
  ASSERT_EQ(rig.call_with("set_settings", nlohmann::json{{"settings", settings}}),
            (CommandReply{false, "null"}));
  // The saved language is now English, yet get_language still answers from running_language, which
  // set_settings leaves alone.
  EXPECT_EQ(rig.state.live_settings.settings_snapshot().language, Language::English);
  EXPECT_EQ(rig.call("get_language").json, R"("spanish")");
  EXPECT_EQ(get_language_command(Language::English), R"("english")");
}

TEST(PlatformStatusCommands, AFailureToOpenTheSoundSettingsIsOnlyLogged) {
  test::FakeShell shell;
  test::CapturedLog log;
  EXPECT_EQ(open_sound_settings_command(shell, log.file()), "null");
  EXPECT_EQ(log.text(), "");
  shell.fail_sound_settings("no sound settings program is installed");
  EXPECT_EQ(open_sound_settings_command(shell, log.file()), "null");
  EXPECT_EQ(log.text(), "[kovi] couldn't open sound settings: no sound settings program is installed\n");
  // The count includes the failed request, so both calls reached the shell.
  EXPECT_EQ(shell.sound_settings_requests(), 2u);
}

TEST(PlatformStatusCommands, ClosingTheNoteCardLowersItsFlagAndTheBarsFocus) {
  std::atomic<bool> note_card_open{true};
  test::FakeWindowShell windows;
  EXPECT_EQ(note_card_closed_command(note_card_open, windows), "null");
  EXPECT_FALSE(note_card_open.load());
  EXPECT_THAT(windows.requests(), ElementsAre("bar not focusable"));
}

TEST(PlatformStatusCommands, StartAtLoginThatCannotBeToldIsOff) {
  test::FakeAutostart autostart;
  autostart.set_enabled(true);
  EXPECT_EQ(get_autostart_enabled_command(autostart), "true");
  // The entry is still switched on at this point, so the "false" comes from the failed query
  // alone.
  autostart.fail_is_enabled("the autostart folder is unreadable");
  EXPECT_EQ(get_autostart_enabled_command(autostart), "false");
}

}  // namespace
}  // namespace nuvra
