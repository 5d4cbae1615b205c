/*
 * Drives the typed-command window with made-up key events and checks what reaches the application,
 * the task list, the log and the window events. A test opens the window with Right Ctrl, types
 * through a fake layout and presses Right Ctrl again; erasing and the command itself then wait in
 * a queued thread body until run_threads(). The results are read back from the harness that
 * supplied the services. Many tests turn on one decision: whether the collected characters still
 * sit right before the caret, so that one backspace per character removes exactly them.
 */
#include "app/dictation/typed_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/records/task_records.h"
#include "app/tests/actions/voice_action_fixture.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Typed characters get codes from 1032 (space, 1000 + 32) upwards, clear of the fixed codes used
// for other keys, such as 105 for Right Ctrl or 500 for keys without a character. Typing therefore
// never gives one of those a character by accident.
constexpr std::uint32_t typed_key_code_offset = 1000;  // the fake layout's key codes
constexpr std::uint32_t arrow_left_key = 0x25;
constexpr std::uint32_t home_key = 0x24;

// The typed commands over the voice-action doubles: a fake layout that types the ASCII it is given,
// a snippet "sig" and a contact Ana (e-mail and phone), and every one-off thread kept until the test
// runs it.
class TypedCommandsTest : public test::VoiceActionTest {
 protected:
  // The stores are filled after typed was built, because members are constructed before this body
  // runs; the snippet tests rely on typed finding the filled contents all the same.
  TypedCommandsTest() {
    snippets.fill(SnippetStore{{{"sig", "Best, Ana"}}});
    contacts.fill(ContactStore{{{"Ana", "ana@example.com", "+34 600 000 000"}}});
  }

  // A key for each printable ASCII character: letters on their letter keys (the layout answers the
  // lower case), the rest on keys of their own.
  static KeyEvent key_for(char character, bool down) {
    const auto upper = static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(character)));
    // Both cases of a letter share one key: 'K' and 'k' give virtual key 0x4B and key code 1075.
    // Characters other than letters, digits and the space share virtual key 0xBA and differ only
    // in key code, so a comma is 1044.
    const std::uint32_t virtual_key = std::isalnum(static_cast<unsigned char>(character)) ? upper
                                      : character == ' '                                  ? virtual_key::Space
                                                                                          : 0xBA;
    return {.virtual_key = virtual_key, .key_code = typed_key_code_offset + upper, .down = down};
  }

  // The key down, then up.
  void press(KeyEvent key) {
    // The event is a copy, so callers may leave down unset and one value serves for both halves.
    key.down = true;
    deliver(key);
    key.down = false;
    deliver(key);
  }

  // Goes through target rather than typed, so the same helpers also drive the object made by
  // typed_over(). observe_key() gets each event before handle_key() does, injected ones included.
  void deliver(const KeyEvent& event) {
    target->observe_key(event);
    target->handle_key(event);
  }

  // Typed commands over other action services (another language, actions left unwired); the key
  // helpers then type into them.
  TypedCommands& typed_over(const VoiceActionServices& other) {
    // emplace() destroys any earlier replacement before it builds the new one. Only target is
    // redirected: typed stays alive but gets no more keys from the helpers, so the state of the
    // window must then be asked of the returned object.
    other_typed.emplace(TypedCommandServices{
        .actions = other,
        .snippets = snippets,
        .contacts = contacts,
        .translator = translator,
        .start_detached_thread = [this](std::string, ThreadBody body) { threads.push_back(std::move(body)); },
        .log = harness.log.file()});
    target = &*other_typed;
    return *other_typed;
  }

  void right_ctrl() { press({.virtual_key = virtual_key::RightControl, .key_code = 105}); }
  void backspace() { press({.virtual_key = virtual_key::Backspace, .key_code = 22}); }
  void key_without_character(std::uint32_t virtual_key) {
    press({.virtual_key = virtual_key, .key_code = 500});
  }

  void type(std::string_view text) {
    for (const char character : text) {
      const KeyEvent down = key_for(character, true);
      // The character has to be registered before the press, because the key is looked up by its
      // code while it is handled. Capitals are lowered too: typing "Ana" collects "ana", which is
      // why an expectation further down is in lower case.
      translator.set_character(down.key_code,
                               static_cast<char32_t>(std::tolower(static_cast<unsigned char>(character))));
      press(down);
    }
  }

  // Runs the one-off threads started so far, in order.
  void run_threads() {
    // Emptying the member first keeps the loop valid if a body starts another thread: the new body
    // lands in the fresh list, not in the vector being walked, and waits for the next call.
    auto bodies = std::exchange(threads, {});
    for (ThreadBody& body : bodies) body();
  }

  // The typed-armed events, as "true"/"false".
  std::vector<std::string> armed_events() const {
    std::vector<std::string> values;
    for (const test::RecordedEvent& event : harness.windows.events()) {
      if (event.event_name != flowbar_typed_armed_event) continue;
      EXPECT_EQ(event.window_label, "kovi_bar");
      values.push_back(event.payload_json);
    }
    return values;
  }

  std::size_t backspaces_sent() const {
    std::size_t count = 0;
    for (const auto& batch : harness.input.batches()) {
      // Only a batch of exactly one press and one release counts, so a test that expects 22 also
      // demands 22 separate batches rather than one long one.
      if (batch == std::vector<SyntheticKey>{{virtual_key::Backspace, true}, {virtual_key::Backspace, false}})
        ++count;
    }
    return count;
  }

  // Every key batch that is not one backspace (a paste's Ctrl+V, a copy's Ctrl+C).
  std::vector<std::string> other_key_batches() const {
    std::vector<std::string> names;
    // The harness names a single backspace "other keys"; dropping by that name also hides whatever
    // else it labels so.
    for (const std::string& name : harness.key_batches())
      if (name != "other keys") names.push_back(name);
    return names;
  }

  std::vector<std::string> task_texts() {
    std::vector<std::string> texts;
    for (const TaskItem& task : snapshot_tasks(harness.tasks)) texts.push_back(task.text);
    return texts;
  }

  // Declaration order matters: the services, stores, translator and thread list are handed to
  // typed or used by its thread starter, so they must be constructed before it and, as destruction
  // runs backwards, outlive it.
  test::VoiceActionHarness harness;
  const VoiceActionServices actions = harness.services();
  StoreHandle<SnippetStore> snippets{snippets_store, [] { return test::voice_action_data_folder(); }};
  StoreHandle<ContactStore> contacts{contacts_store, [] { return test::voice_action_data_folder(); }};
  test::FakeKeyTranslator translator;
  std::vector<ThreadBody> threads;
  TypedCommands typed{
      {.actions = actions,
       .snippets = snippets,
       .contacts = contacts,
       .translator = translator,
       .start_detached_thread = [this](std::string, ThreadBody body) { threads.push_back(std::move(body)); },
       .log = harness.log.file()}};
  std::optional<TypedCommands> other_typed;
  TypedCommands* target = &typed;
};

TEST_F(TypedCommandsTest, TwoRightCtrlPressesWithNothingTypedOnlyOpenAndCloseTheWindow) {
  right_ctrl();
  EXPECT_TRUE(typed.armed());
  right_ctrl();
  EXPECT_FALSE(typed.armed());
  run_threads();
  EXPECT_THAT(armed_events(), ElementsAre("true", "false"));
  EXPECT_THAT(harness.input.batches(), IsEmpty());
  EXPECT_THAT(harness.basic_statuses(), IsEmpty());
}

TEST_F(TypedCommandsTest, RightCtrlAutoRepeatNeitherClosesNorRearmsTheWindow) {
  const KeyEvent down{.virtual_key = virtual_key::RightControl, .key_code = 105, .down = true};
  // Three downs without an up are what a held key produces. If the second were taken as a new
  // press, it would close the window and the third would open it again, giving true, false, true
  // instead of the single event expected below.
  deliver(down);
  deliver(down);
  deliver(down);
  EXPECT_TRUE(typed.armed());
  deliver({.virtual_key = virtual_key::RightControl, .key_code = 105, .down = false});
  type("abc");
  EXPECT_EQ(typed.collected_characters(), 3u);
  EXPECT_THAT(armed_events(), ElementsAre("true"));
}

TEST_F(TypedCommandsTest, KeysOutsideTheWindowAreNotCollected) {
  // A complete command typed before the window opens leaves no trace: opening starts from an empty
  // text.
  type("kovi new task milk");
  right_ctrl();
  EXPECT_EQ(typed.collected_characters(), 0u);
}

TEST_F(TypedCommandsTest, ASupportedCommandErasesWhatWasCollectedThenRuns) {
  right_ctrl();
  type("Kovi new task buy ");
  // Keys without a character reach the application as nothing and are not counted.
  key_without_character(virtual_key::LeftShift);
  key_without_character(0);  // a dead key
  // The count works out as 18 characters typed before, plus 5 with the doubled k, minus 1 for the
  // backspace: 22, the length of the finished command. The user's own backspace lowers the number
  // to erase.
  type("milkk");
  backspace();
  right_ctrl();
  EXPECT_THAT(harness.input.batches(), IsEmpty()) << "nothing is erased before the thread runs";
  run_threads();

  EXPECT_EQ(backspaces_sent(), std::string_view("kovi new task buy milk").size());
  EXPECT_THAT(task_texts(), ElementsAre("buy milk"));
  EXPECT_THAT(harness.basic_statuses(), ElementsAre("Added to Tasks ok"));
}

// Recognising a command is not enough to run it: these texts stay in the application untouched,
// and not even a failure status is shown.
TEST_F(TypedCommandsTest, ACommandNotSupportedForTypedInputLeavesTheTextAndRunsNothing) {
  for (const std::string_view text : {"kovi undo", "hello there kovi list", "kovi enter"}) {
    SCOPED_TRACE(text);
    right_ctrl();
    type(text);
    right_ctrl();
    run_threads();
  }
  EXPECT_THAT(threads, IsEmpty());
  EXPECT_THAT(harness.input.batches(), IsEmpty());
  EXPECT_THAT(harness.routed_calls, IsEmpty());
  EXPECT_THAT(harness.basic_statuses(), IsEmpty());
  EXPECT_THAT(harness.log.text(),
              HasSubstr("recognized but not supported for typed input yet, leaving as-is"));
}

TEST_F(TypedCommandsTest, TextThatIsNoCommandStaysAsTyped) {
  right_ctrl();
  type("just some words");
  right_ctrl();
  run_threads();
  EXPECT_THAT(harness.input.batches(), IsEmpty());
  // The log gives the length, 4 + 1 + 4 + 1 + 5 = 15, in place of the words.
  EXPECT_THAT(harness.log.text(), HasSubstr("[kovi:win] typed-command: no match on (15 chars)"));
}

TEST_F(TypedCommandsTest, TheTwoHundredthCharacterIsKeptAndTheTwoHundredFirstClosesTheWindow) {
  right_ctrl();
  // The limit is inclusive: 199 + 1 = 200 characters are still held. The next one empties the text
  // instead of being cut off, so no shortened command can run.
  type(std::string(199, 'a'));
  type("b");
  EXPECT_TRUE(typed.armed());
  EXPECT_EQ(typed.collected_characters(), 200u);
  EXPECT_THAT(armed_events(), ElementsAre("true"));

  type("c");
  EXPECT_FALSE(typed.armed());
  EXPECT_EQ(typed.collected_characters(), 0u);
  EXPECT_THAT(armed_events(), ElementsAre("true", "false"));
  EXPECT_THAT(harness.log.text(), HasSubstr("[kovi:win] typed-command buffer exceeded 200 chars, disarming"));

  // The text was dropped: the next Right Ctrl opens a new window instead of running anything.
  right_ctrl();
  EXPECT_TRUE(typed.armed());
  EXPECT_THAT(threads, IsEmpty());
}

TEST_F(TypedCommandsTest, TheWatchdogClosesTheWindowOnlyAfterMoreThanFifteenSecondsWithoutAKey) {
  right_ctrl();
  type("kovi new");
  harness.clock.advance_ms(14'000);
  // An untranslated key counts as activity too.
  key_without_character(virtual_key::LeftShift);
  // The limit runs from the Shift press, not from the last collected character: 14 s plus 15 s
  // have passed since the typing, yet the window stays open. At exactly 15,000 ms it holds, at
  // 15,001 ms it closes.
  harness.clock.advance_ms(15'000);
  typed.run_watchdog();
  EXPECT_TRUE(typed.armed());

  harness.clock.advance_ms(1);
  typed.run_watchdog();
  EXPECT_FALSE(typed.armed());
  EXPECT_EQ(typed.collected_characters(), 0u);
  EXPECT_THAT(armed_events(), ElementsAre("true", "false"));
  EXPECT_THAT(harness.log.text(), HasSubstr("[kovi:win] typed-command window abandoned, disarming"));
  // The typed characters stay in the application.
  EXPECT_THAT(harness.input.batches(), IsEmpty());

  // Another run on a closed window must not send a second "false".
  typed.run_watchdog();
  EXPECT_THAT(armed_events(), ElementsAre("true", "false"));
}

TEST_F(TypedCommandsTest, BackspaceRemovesTheLastCharacterAndOnAnEmptyTextOnlyLogs) {
  right_ctrl();
  // With nothing collected the count stays at 0, so "ab" and one more backspace leave 1 rather
  // than a lower number.
  backspace();
  EXPECT_EQ(typed.collected_characters(), 0u);
  type("ab");
  backspace();
  EXPECT_EQ(typed.collected_characters(), 1u);
  EXPECT_THAT(harness.log.text(), HasSubstr("[kovi:win] typed-command backspace (buffer now (1 chars))"));
}

TEST_F(TypedCommandsTest, CharactersOutsideTheBasicPlaneAndSurrogatesCountAsUntranslated) {
  right_ctrl();
  // The first character lies above U+FFFF and the second is half of a surrogate pair, so neither
  // is collected. The log shows the virtual key, 0 for both, and not the key codes 700 and 701.
  translator.set_character(700, U'\U0001F600');
  translator.set_character(701, static_cast<char32_t>(0xD83D));
  press({.virtual_key = 0, .key_code = 700});
  press({.virtual_key = 0, .key_code = 701});
  EXPECT_EQ(typed.collected_characters(), 0u);
  EXPECT_THAT(harness.log.text(),
              HasSubstr("[kovi:win] typed-command keycode 0 didn't translate to a character"));
}

TEST_F(TypedCommandsTest, KeysAProgramSendsWhileTheWindowIsOpenMakeACommandRunWithoutErasing) {
  // A dictation finishing after the window opened pastes behind the typed characters.
  right_ctrl();
  type("kovi new ");
  // Injected keys add no text but are remembered: the paste now stands between "kovi new " and
  // "task x", so 15 backspaces from the caret would eat into it. The command still runs from the 9
  // + 6 characters the user typed.
  deliver({.virtual_key = virtual_key::Control, .key_code = 37, .down = true, .injected = true});
  deliver({.virtual_key = virtual_key::KeyV, .key_code = 55, .down = true, .injected = true});
  deliver({.virtual_key = virtual_key::KeyV, .key_code = 55, .down = false, .injected = true});
  deliver({.virtual_key = virtual_key::Control, .key_code = 37, .down = false, .injected = true});
  type("task x");
  EXPECT_EQ(typed.collected_characters(), 15u) << "injected keys are not collected";
  right_ctrl();
  run_threads();
  EXPECT_EQ(backspaces_sent(), 0u);
  EXPECT_EQ(task_texts().size(), 1u);

  // The program's own backspaces after the window closed change nothing for the next one.
  deliver({.virtual_key = virtual_key::Backspace, .key_code = 22, .down = true, .injected = true});
  right_ctrl();
  type("kovi new task y");
  right_ctrl();
  run_threads();
  EXPECT_EQ(backspaces_sent(), 15u);
}

TEST_F(TypedCommandsTest, AKeyTypingACharacterOutsideTheBasicPlaneStillLetsTheCommandErase) {
  right_ctrl();
  type("kovi new task x");
  translator.set_character(702, U'\U0001F600');
  // A character that cannot be collected is no caret movement, so it does not cancel the erase;
  // the number sent stays at the 15 characters collected.
  press({.virtual_key = 0x45, .key_code = 702});
  right_ctrl();
  run_threads();
  // The application holds one character more than is erased: the emoji stays, nothing else goes.
  EXPECT_EQ(backspaces_sent(), 15u);
}

TEST_F(TypedCommandsTest, TheTypedTextNeverReachesTheLog) {
  right_ctrl();
  type("kovi new task secretword");
  // After this backspace the task text is "secretwor", the 9 characters the log reports. The check
  // below looks for the shorter form because it would be found inside the full word too.
  backspace();
  right_ctrl();
  run_threads();
  right_ctrl();
  type("sig");
  right_ctrl();
  run_threads();
  const std::string log = harness.log.text();
  EXPECT_THAT(log, Not(HasSubstr("secretwor")));
  EXPECT_THAT(log, Not(HasSubstr("sig\"")));
  EXPECT_THAT(log, Not(HasSubstr("Best")));
  EXPECT_THAT(log, HasSubstr("[kovi:win] typed-command matched: AddTask (remaining (9 chars))"));
}

TEST_F(TypedCommandsTest, ASnippetTriggerIsErasedAndReplacedByItsExpansion) {
  right_ctrl();
  type("sig");
  right_ctrl();
  run_threads();
  // Three backspaces remove the trigger, and the expansion arrives through the clipboard and
  // Ctrl+V rather than key by key.
  EXPECT_EQ(backspaces_sent(), 3u);
  EXPECT_THAT(other_key_batches(), ElementsAre("Ctrl+V"));
  EXPECT_THAT(harness.clipboard.writes(), ElementsAre("Best, Ana"));
}

// The rule: erasing must never delete text the user did not type into the window.
TEST_F(TypedCommandsTest, AKeyThatMovesTheCaretMakesACommandRunWithoutErasing) {
  // These keys carry code 500 and yield no character, just like the Left Shift in the erasing test
  // above, so the virtual key alone tells them apart. The command is still put together in typing
  // order, giving the task "x" in each of the five rounds.
  for (const std::uint32_t moving_key :
       {arrow_left_key, home_key, std::uint32_t{0x21}, std::uint32_t{0x2E}, std::uint32_t{0x74}}) {
    SCOPED_TRACE(moving_key);
    right_ctrl();
    type("kovi new task ");
    key_without_character(moving_key);
    type("x");
    right_ctrl();
    run_threads();
  }
  EXPECT_EQ(backspaces_sent(), 0u);
  EXPECT_THAT(task_texts(), ElementsAre("x", "x", "x", "x", "x"));
  EXPECT_THAT(harness.log.text(), HasSubstr("the caret moved while typing, running without erasing"));
}

TEST_F(TypedCommandsTest, AShortcutTypedInTheWindowMakesACommandRunWithoutErasing) {
  // Ctrl+Z (Left Ctrl) and Alt+letter: the application acts on them instead of typing a character.
  for (const std::uint32_t modifier : {virtual_key::LeftControl, virtual_key::LeftAlt}) {
    SCOPED_TRACE(modifier);
    right_ctrl();
    type("kovi new task ab");
    deliver({.virtual_key = modifier, .key_code = 300, .down = true});
    // The modifier is still held, but the fake layout answers with a character for z regardless,
    // so it joins the text and the task becomes "abz". A backspace for it would remove something
    // else, since the application typed nothing; hence none are sent.
    type("z");
    deliver({.virtual_key = modifier, .key_code = 300, .down = false});
    right_ctrl();
    run_threads();
  }
  EXPECT_EQ(backspaces_sent(), 0u);
  EXPECT_THAT(task_texts(), ElementsAre("abz", "abz"));
}

TEST_F(TypedCommandsTest, ShiftAndARightCtrlLetGoBeforeTypingStillErase) {
  right_ctrl();
  // Shift stays down through the whole text. Unlike Ctrl and Alt it changes which character
  // appears, not whether one appears, so all 15 are erased. right_ctrl() has already sent its
  // release, so that key does not turn the letters into shortcuts either.
  deliver({.virtual_key = virtual_key::LeftShift, .key_code = 50, .down = true});
  type("kovi new task x");
  deliver({.virtual_key = virtual_key::LeftShift, .key_code = 50, .down = false});
  right_ctrl();
  run_threads();
  EXPECT_EQ(backspaces_sent(), 15u);
}

TEST_F(TypedCommandsTest, EnterOrTabInTheWindowMakesACommandRunWithoutErasing) {
  right_ctrl();
  type("kovi new task x");
  translator.set_character(600, U'\t');
  // Tab does translate to a character here, yet in many applications it moves the focus, and
  // backspaces could then land in another field.
  press({.virtual_key = virtual_key::Tab, .key_code = 600});
  right_ctrl();
  run_threads();
  EXPECT_EQ(backspaces_sent(), 0u);
  EXPECT_EQ(task_texts().size(), 1u);
}

TEST_F(TypedCommandsTest, ASnippetTypedAfterTheCaretMovedIsLeftAsTyped) {
  right_ctrl();
  type("si");
  key_without_character(arrow_left_key);
  type("g");
  right_ctrl();
  run_threads();
  // A command can run without erasing, but a snippet has to replace its trigger: pasted without
  // the erase it would land beside or inside "sig". So no key is sent and the clipboard is not
  // touched.
  EXPECT_THAT(harness.input.batches(), IsEmpty());
  EXPECT_THAT(harness.clipboard.writes(), IsEmpty());
  EXPECT_THAT(harness.log.text(), HasSubstr("typed snippet left as typed"));
}

TEST_F(TypedCommandsTest, ANewWindowForgetsThatTheCaretMovedInTheLastOne) {
  right_ctrl();
  // This window closes with nothing collected but has seen a caret key. That has to be forgotten
  // when the next one opens, or the 15 characters typed there would be left standing.
  key_without_character(arrow_left_key);
  right_ctrl();
  right_ctrl();
  type("kovi new task x");
  right_ctrl();
  run_threads();
  EXPECT_EQ(backspaces_sent(), 15u);
}

TEST_F(TypedCommandsTest, ContactCommandsWithAMessageAreNotTakenFromTypedInput) {
  // Bob is not among the contacts and still gets through by name; Ana is one and arrives in lower
  // case because of type(). Once a message follows the recipient, no call is expected at all.
  const struct Row {
    std::string text;
    std::vector<std::string> routed;
  } rows[] = {
      {"kovi email", {"execute_blank_email()"}},
      {"kovi email to bob", {"execute_blank_email_to(bob)"}},
      {"kovi email to Ana", {"execute_blank_email_to(ana)"}},
      {"kovi email to Ana, see you", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The list keeps growing across rows, so it is emptied to compare each row with its own calls
    // alone.
    harness.routed_calls.clear();
    right_ctrl();
    type(row.text);
    right_ctrl();
    run_threads();
    EXPECT_EQ(harness.routed_calls, row.routed);
  }
}

TEST_F(TypedCommandsTest, ATypedTransformWorksOnTheSelection) {
  harness.selection = "picked words";
  right_ctrl();
  type("kovi list");
  right_ctrl();
  run_threads();
  EXPECT_THAT(harness.routed_calls, ElementsAre("execute_transform_selection(bullets,picked words)"));

  harness.routed_calls.clear();
  // Without a selection the command has nothing to work on: no routed call, but a failure status.
  // As it is the only status in the list, the first run raised none.
  harness.selection.reset();
  right_ctrl();
  type("kovi list");
  right_ctrl();
  run_threads();
  EXPECT_THAT(harness.routed_calls, IsEmpty());
  EXPECT_THAT(harness.basic_statuses(), ElementsAre("Nothing selected failed"));
}

TEST_F(TypedCommandsTest, ARoutedActionThatIsNotWiredIsLoggedAsNotAvailable) {
  VoiceActionServices unwired = harness.services();
  // Resets the routed actions while the other services stay wired, so the command gets as far as
  // its action and ends in a log line naming it.
  unwired.routed = {};
  typed_over(unwired);
  right_ctrl();
  type("kovi open notes");
  right_ctrl();
  run_threads();
  EXPECT_THAT(harness.log.text(), HasSubstr("[kovi:win] typed-command: show_pullup_list is not available"));
}

TEST_F(TypedCommandsTest, StatusesAreInTheInterfaceLanguage) {
  // The language is switched before services() is called, and the result goes to a fresh object,
  // because typed was built from services taken while the harness was still in English.
  harness.spanish = true;
  const VoiceActionServices spanish = harness.services();
  typed_over(spanish);
  right_ctrl();
  type("kovi lista");
  right_ctrl();
  run_threads();
  EXPECT_THAT(harness.basic_statuses(), ElementsAre("Nada seleccionado failed"));
}

}  // namespace
}  // namespace nuvra
