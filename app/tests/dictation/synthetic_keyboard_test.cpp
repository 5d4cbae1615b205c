/*
 * Drives SyntheticKeyboard against a fake clipboard, key sink and clock, and checks which keys go
 * out, when the own-input window is open around them and what the clipboard holds. The fixture
 * hands the keyboard a thread starter that only queues restores; a test then acts as the user in
 * between and lets them run with run_restores(). Sleeps move the fake clock forward, so waits are
 * checked as exact numbers. A handler on the fake input runs during a send and records the window,
 * looks at the clipboard or plays the application that answers Ctrl+C.
 */
#include "app/dictation/synthetic_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

using test::FakeClipboard;
using test::FakeClock;
using test::FakeSyntheticInput;

constexpr SyntheticKey down(std::uint32_t key) { return {key, true}; }
constexpr SyntheticKey up(std::uint32_t key) { return {key, false}; }

// What the own-input window looked like around one batch of keys.
struct WindowAtSend {
  std::uint64_t now_ms;
  std::uint64_t ends_at_ms;
};

class SyntheticKeyboardTest : public ::testing::Test {
 protected:
  SyntheticKeyboardTest() {
    input.on_send([this](const std::vector<SyntheticKey>&) {
      windows_at_send.push_back({clock.monotonic_ms(), own_input.ends_at_ms()});
      // Delivering takes a moment, so a window set only before the keys would end too early.
      clock.advance_ms(send_duration_ms);
    });
  }

  // Runs the restore threads started so far, in the given order (all, in start order, by default).
  void run_restores() {
    // The queue is emptied before the first body runs, so a restore runs once and pastes made
    // later start from an empty queue.
    auto bodies = std::move(restores);
    restores.clear();
    for (auto& body : bodies) body();
  }

  // Starts at 10,000 ms; a sleep adds its length to the time and returns at once.
  FakeClock clock{FakeClock::SleepMode::Advance, 10'000};
  FakeClipboard clipboard;
  FakeSyntheticInput input;
  OwnInputWindow own_input{clock};
  std::vector<ThreadBody> restores;
  SyntheticKeyboard keyboard{input, clipboard, clock, own_input,
                             [this](std::string, ThreadBody body) { restores.push_back(std::move(body)); }};
  // Lets a test tell a window set before the keys from one renewed after them: with 120 ms and a
  // send begun at 10,000, the first ends at 10,120 and the second at 10,150.
  std::uint64_t send_duration_ms = 30;
  std::vector<WindowAtSend> windows_at_send;
};

TEST_F(SyntheticKeyboardTest, CtrlChordPressesGenericCtrlAroundTheKeyAndCoversItWithTheWindow) {
  for (const std::uint32_t key : {virtual_key::KeyV, virtual_key::KeyC, virtual_key::KeyZ}) {
    SCOPED_TRACE(key);
    const std::size_t batches_before = input.batches().size();
    windows_at_send.clear();

    keyboard.send_ctrl_chord(key);

    const auto batches = input.batches();
    ASSERT_EQ(batches.size(), batches_before + 1);
    EXPECT_EQ(batches.back(), (std::vector<SyntheticKey>{down(virtual_key::Control), down(key), up(key),
                                                         up(virtual_key::Control)}));
    ASSERT_EQ(windows_at_send.size(), 1u);
    // Seen during the send: the window was already open when the keys went out.
    EXPECT_EQ(windows_at_send[0].ends_at_ms, windows_at_send[0].now_ms + OwnInputWindow::length_ms);
    // The clock has moved on by 30 ms since then, so this holds only if the window is set again
    // after the send.
    EXPECT_EQ(own_input.ends_at_ms(), clock.monotonic_ms() + OwnInputWindow::length_ms);
    EXPECT_TRUE(own_input.is_open());
  }
}

TEST_F(SyntheticKeyboardTest, KeyPressSendsDownAndUpInsideTheWindow) {
  keyboard.send_key_press(virtual_key::Enter);

  ASSERT_EQ(input.batches().size(), 1u);
  EXPECT_EQ(input.batches()[0],
            (std::vector<SyntheticKey>{down(virtual_key::Enter), up(virtual_key::Enter)}));
  ASSERT_EQ(windows_at_send.size(), 1u);
  EXPECT_EQ(windows_at_send[0].ends_at_ms, windows_at_send[0].now_ms + OwnInputWindow::length_ms);
  EXPECT_EQ(own_input.ends_at_ms(), clock.monotonic_ms() + OwnInputWindow::length_ms);
}

TEST_F(SyntheticKeyboardTest, OwnInputWindowClosesOneHundredTwentyMillisecondsAfterTheLastKeys) {
  EXPECT_FALSE(own_input.is_open());
  keyboard.send_ctrl_chord(virtual_key::KeyV);
  clock.advance_ms(119);
  EXPECT_TRUE(own_input.is_open());
  // The end itself is outside the window: with an end at 10,150 it is open at 10,149 and closed at
  // 10,150.
  clock.advance_ms(1);
  EXPECT_FALSE(own_input.is_open());
}

TEST_F(SyntheticKeyboardTest, BackspacesAreSentOneByOneWithAPauseAndTheWindowAroundEach) {
  send_duration_ms = 0;
  for (const std::uint32_t count : {0u, 1u, 3u, 25u}) {
    SCOPED_TRACE(count);
    // New fakes for each count, so batches, sleeps and time begin at zero.
    FakeSyntheticInput fresh_input;
    FakeClock fresh_clock;
    OwnInputWindow window{fresh_clock};
    std::vector<WindowAtSend> windows;
    fresh_input.on_send([&](const std::vector<SyntheticKey>&) {
      windows.push_back({fresh_clock.monotonic_ms(), window.ends_at_ms()});
    });
    SyntheticKeyboard eraser{fresh_input, clipboard, fresh_clock, window, [](std::string, ThreadBody) {}};

    eraser.send_backspaces(count);

    const auto batches = fresh_input.batches();
    ASSERT_EQ(batches.size(), count);
    for (const auto& batch : batches) {
      EXPECT_EQ(batch, (std::vector<SyntheticKey>{down(virtual_key::Backspace), up(virtual_key::Backspace)}));
    }
    // One pause per Backspace, the last one included; a count of 0 neither sends nor sleeps.
    EXPECT_EQ(fresh_clock.sleeps(), std::vector<std::uint64_t>(count, SyntheticKeyboard::backspace_pause_ms));
    for (std::size_t index = 0; index < windows.size(); ++index) {
      // The first Backspace goes out at time 0 and the pause follows it, so the one at index 2 is
      // sent after two pauses.
      EXPECT_EQ(windows[index].now_ms, index * SyntheticKeyboard::backspace_pause_ms);
      EXPECT_EQ(windows[index].ends_at_ms, windows[index].now_ms + OwnInputWindow::length_ms);
    }
  }
}

TEST_F(SyntheticKeyboardTest, PastePutsTheTextOnTheClipboardBeforeCtrlVAndRestoresTheOldTextLater) {
  clipboard.user_copies_text("what the user copied");
  std::optional<std::string> clipboard_at_ctrl_v;
  input.on_send([&](const std::vector<SyntheticKey>&) { clipboard_at_ctrl_v = clipboard.text(); });

  ASSERT_TRUE(keyboard.paste_text("Grüße ✓ 日本語"));

  EXPECT_EQ(clipboard_at_ctrl_v, "Grüße ✓ 日本語");
  ASSERT_EQ(input.batches().size(), 1u);
  EXPECT_EQ(input.batches()[0][1], down(virtual_key::KeyV));
  // Only the paste's own delay is slept here; the restore's delay belongs to the queued body and
  // so does not hold up the caller.
  EXPECT_EQ(clock.sleeps(), std::vector<std::uint64_t>{SyntheticKeyboard::paste_delay_ms});
  ASSERT_EQ(restores.size(), 1u);
  EXPECT_EQ(clipboard.text(), "Grüße ✓ 日本語");

  run_restores();
  EXPECT_EQ(clock.sleeps().back(), SyntheticKeyboard::restore_delay_ms);
  EXPECT_EQ(clipboard.text(), "what the user copied");
}

TEST_F(SyntheticKeyboardTest, PasteWithoutAnOldTextLeavesThePastedTextAndRestoresNothing) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const std::vector<Case> cases = {
      {"empty clipboard", [] {}},
      {"image on the clipboard", [this] { clipboard.user_copies_image(); }},
      {"unreadable clipboard", [this] { clipboard.fail_reads(ClipboardError::TimedOut); }},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // The round before left "dictated" on the clipboard, which would count as an old text to bring
    // back; the image replaces it.
    clipboard.user_copies_image();
    clipboard.fail_reads(std::nullopt);
    test_case.prepare();

    ASSERT_TRUE(keyboard.paste_text("dictated"));
    clipboard.fail_reads(std::nullopt);

    EXPECT_TRUE(restores.empty());
    EXPECT_EQ(clipboard.text(), "dictated");
  }
}

TEST_F(SyntheticKeyboardTest, PasteThatCannotWriteTheClipboardSendsNoKeyAndRestoresNothing) {
  clipboard.user_copies_text("old");
  clipboard.fail_writes(ClipboardError::Refused);

  const auto pasted = keyboard.paste_text("new");

  ASSERT_FALSE(pasted);
  EXPECT_EQ(pasted.error(), ClipboardError::Refused);
  // Ctrl+V would now put the old text into the application, so no key may go out.
  EXPECT_TRUE(input.batches().empty());
  EXPECT_TRUE(restores.empty());
  EXPECT_EQ(clipboard.text(), "old");
}

TEST_F(SyntheticKeyboardTest, ACopyMadeBeforeTheRestoreIsKept) {
  struct Case {
    const char* name;
    std::function<void()> copy;
    std::optional<std::string> kept;
  };
  // The same text copied again is the case that comparing texts would miss: the clipboard holds
  // "pasted" either way, so the restore has to notice the change itself.
  const std::vector<Case> cases = {
      {"text copied by the user", [this] { clipboard.user_copies_text("copied meanwhile"); },
       "copied meanwhile"},
      {"image copied by the user", [this] { clipboard.user_copies_image(); }, std::nullopt},
      {"same text copied again", [this] { clipboard.user_copies_text("pasted"); }, "pasted"},
      {"text set by a copy command", [this] { ASSERT_TRUE(keyboard.set_clipboard_text("from a card")); },
       "from a card"},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    clipboard.user_copies_text("old");
    ASSERT_TRUE(keyboard.paste_text("pasted"));
    test_case.copy();

    run_restores();

    EXPECT_EQ(clipboard.text(), test_case.kept);
  }
}

TEST_F(SyntheticKeyboardTest, TwoPastesCloseTogetherBringBackTheTextFromBeforeTheFirst) {
  for (const bool in_start_order : {true, false}) {
    SCOPED_TRACE(in_start_order);
    clipboard.user_copies_text("the user's text");
    ASSERT_TRUE(keyboard.paste_text("first dictation"));
    // Here the clipboard holds "first dictation", which must not be taken for the user's text;
    // both restores together have to lead back to the text from before.
    ASSERT_TRUE(keyboard.paste_text("second dictation"));
    ASSERT_EQ(restores.size(), 2u);

    // Real restore threads may finish in either order.
    if (!in_start_order) std::swap(restores[0], restores[1]);
    run_restores();

    EXPECT_EQ(clipboard.text(), "the user's text");
  }
}

TEST_F(SyntheticKeyboardTest, SelectionIsReadWithCtrlCAndTheOldTextIsPutBack) {
  struct Case {
    const char* name;
    std::optional<std::string> selection;  // what the application copies on Ctrl+C; none: no copy
    bool readable;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"plain selection", "selected words", true, "selected words"},
      {"surrounding spaces kept", "  selected \n", true, "  selected \n"},
      {"only white space", " \n\t ", true, std::nullopt},
      {"empty selection", "", true, std::nullopt},
      {"nothing selected", std::nullopt, true, std::nullopt},
      {"copied but unreadable", "selected", false, std::nullopt},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    clipboard.user_copies_text("old");
    // Plays the application. keys[1] is the key pressed after Control. The exact waits below leave
    // no room for the fixture handler's 30 ms, so this handler has to replace it.
    input.on_send([&](const std::vector<SyntheticKey>& keys) {
      if (keys[1] != down(virtual_key::KeyC) || !test_case.selection) return;
      clipboard.user_copies_text(*test_case.selection);
      if (!test_case.readable) clipboard.fail_reads(ClipboardError::TimedOut);
    });
    const std::uint64_t started = clock.monotonic_ms();

    EXPECT_EQ(keyboard.copy_selection_text(), test_case.expected);

    clipboard.fail_reads(std::nullopt);
    // The old text comes back in every case, also when the copied text was blank or could not be
    // read.
    EXPECT_EQ(clipboard.text(), "old");
    const std::uint64_t waited = clock.monotonic_ms() - started;
    // A copy is noticed at the first poll, even an empty or unreadable one, so what ends the wait
    // is the change and not the text; without a copy all polls run out.
    if (test_case.selection) {
      EXPECT_EQ(waited, SyntheticKeyboard::copy_poll_interval_ms);
    } else {
      EXPECT_EQ(waited, SyntheticKeyboard::copy_poll_count * SyntheticKeyboard::copy_poll_interval_ms);
    }
  }
}

TEST_F(SyntheticKeyboardTest, SelectionReadWithoutAnOldTextLeavesTheCopyInPlace) {
  clipboard.user_copies_image();
  input.on_send([&](const std::vector<SyntheticKey>&) { clipboard.user_copies_text("selected"); });

  EXPECT_EQ(keyboard.copy_selection_text(), "selected");
  // With an image there is no old text to put back, so the keyboard writes nothing.
  EXPECT_EQ(clipboard.writes(), std::vector<std::string>{});
}

TEST_F(SyntheticKeyboardTest, SelectionReadDuringAPendingRestoreKeepsTheUsersTextComingBack) {
  clipboard.user_copies_text("the user's text");
  ASSERT_TRUE(keyboard.paste_text("dictated"));
  input.on_send([&](const std::vector<SyntheticKey>& keys) {
    if (keys[1] == down(virtual_key::KeyC)) clipboard.user_copies_text("selected");
  });

  EXPECT_EQ(keyboard.copy_selection_text(), "selected");
  // Putting "dictated" back changes the clipboard again, yet the pending restore must not take
  // that for a copy by the user, or the user's text would be lost.
  EXPECT_EQ(clipboard.text(), "dictated");

  run_restores();
  EXPECT_EQ(clipboard.text(), "the user's text");
}

TEST_F(SyntheticKeyboardTest, SetClipboardTextReportsAWriteFailure) {
  ASSERT_TRUE(keyboard.set_clipboard_text("card text"));
  EXPECT_EQ(clipboard.text(), "card text");

  clipboard.fail_writes(ClipboardError::Unavailable);
  const auto set = keyboard.set_clipboard_text("other");
  ASSERT_FALSE(set);
  EXPECT_EQ(set.error(), ClipboardError::Unavailable);
  // Setting the text only fills the clipboard; no Ctrl+V follows, whether the write works or
  // fails.
  EXPECT_TRUE(input.batches().empty());
}

}  // namespace
}  // namespace nuvra
