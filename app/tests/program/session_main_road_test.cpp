// The main road on the session's desktop (scripts/ci-session): the program's dictation engine started
// the way the program starts it, with the tiny speech model that hears " hello" in any audio. Holding
// the push-to-talk key on the keyboard while speech plays into the virtual microphone ends in a paste
// into a focused GTK entry, with the bar's states in order; a command typed between two Right Ctrl
// taps runs and its typed characters are erased.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/support/desktop_program.h"
#include "app/tests/support/gtk_entry_window.h"
#include "core/tests/support/temporary_folder.h"
#include "core/tests/support/test_programs.h"
// Xlib last: its macros clash with the headers above.
#include "app/tests/support/session_keyboard_device.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;

using test::pump_until;
using test::RecordedEvent;

std::string lower_ascii(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

template <class Item>
std::vector<Item> after(const std::vector<Item>& items, std::size_t count) {
  return {items.begin() + static_cast<std::ptrdiff_t>(std::min(count, items.size())), items.end()};
}

class SessionMainRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "run under scripts/ci-session";
    auto started = test::DesktopProgram::start(NUVRA_TEST_MODELS_DIR "/tiny-whisper-hello.bin");
    ASSERT_TRUE(started) << started.error();
    program = *started;
    ASSERT_TRUE(program->wait_for_speech_model()) << "the speech model was not loaded and warmed";
  }
  static void TearDownTestSuite() { test::DesktopProgram::remove_data_folder(); }

  void SetUp() override {
    ASSERT_NE(program, nullptr) << "the program did not start";
    ASSERT_TRUE(keyboard.usable()) << "no keyboard device on the session's X server";
    window.emplace();
    ASSERT_TRUE(window->wait_for_focus()) << "the entry did not get the focus";
  }

  // Waits, with GTK's loop running, until the child has ended.
  static bool wait_for_child(pid_t child, std::chrono::milliseconds limit) {
    return pump_until([&] { return ::waitpid(child, nullptr, WNOHANG) == child; }, limit);
  }

  std::vector<RecordedEvent> statuses() const {
    std::vector<RecordedEvent> found;
    for (const RecordedEvent& event : program->events.events())
      if (event.event_name == "kovi://flowbar/status") found.push_back(event);
    return found;
  }

  std::vector<TaskItem> tasks() const {
    return program->state.records.tasks.read([](const TaskStore& store) { return store.items; }).value();
  }

  static inline test::DesktopProgram* program = nullptr;
  test::TemporaryFolder folder;
  test::SessionKeyboardDevice keyboard;
  std::optional<test::GtkEntryWindow> window;
};

TEST_F(SessionMainRoad, HoldingTheKeyWhileSpeechPlaysPastesTheHeardTextWithTheBarInOrder) {
  const std::string speech = (folder / "speech.wav").string();
  ASSERT_EQ(test::run_program({"espeak-ng", "-w", speech, "Meet me at the station at five."}), 0);
  const std::size_t states_before = program->bar_states().size();
  const auto states = [&] { return after(program->bar_states(), states_before); };

  // The push-to-talk key ("fn": Left Ctrl), held while the words play.
  keyboard.press(XK_Control_L);
  ASSERT_TRUE(pump_until([&] { return !states().empty(); }, 10s)) << "the microphone did not open";
  const pid_t player = test::start_program({"paplay", speech});
  ASSERT_GT(player, 0);
  EXPECT_TRUE(wait_for_child(player, 30s)) << "the speech did not finish playing";
  keyboard.release(XK_Control_L);

  // The text is the tiny model's: a paste happened, whatever its words.
  ASSERT_TRUE(pump_until([&] { return !window->text().empty(); }, 30s)) << "nothing was pasted";

  // The microphone's "recording"; "transcribing" from the release, and again from the final pass;
  // its "done" and "idle" 1.5 s later; then the gesture machine's own "done" at the end of the
  // dictation and its reset.
  const std::vector<std::string> expected{"recording", "transcribing", "transcribing", "done",
                                          "idle",      "done",         "idle"};
  EXPECT_TRUE(pump_until([&] { return states().size() >= expected.size(); }, 15s));
  EXPECT_EQ(states(), expected);

  const auto sessions =
      program->state.records.stats.read([](const StatsStore& store) { return store.sessions.size(); });
  ASSERT_TRUE(sessions);
  EXPECT_EQ(*sessions, 1u) << "the dictation is recorded once";
}

TEST_F(SessionMainRoad, ACommandTypedBetweenTwoRightCtrlTapsRunsAndItsTextIsErased) {
  const std::size_t armed_before = program->payloads_of("kovi://flowbar/typed-armed").size();
  const auto armed = [&] { return after(program->payloads_of("kovi://flowbar/typed-armed"), armed_before); };
  const std::size_t statuses_before = statuses().size();

  keyboard.tap(XK_Control_R);
  ASSERT_TRUE(pump_until([&] { return !armed().empty(); }, 10s)) << "the typed-command window did not open";
  const std::string typed = "kovi new task buy milk";
  keyboard.type(typed);
  ASSERT_TRUE(pump_until([&] { return window->text() == typed; }, 10s)) << window->text();
  keyboard.tap(XK_Control_R);

  const auto milk_task = [&] {
    return std::ranges::any_of(tasks(),
                               [](const TaskItem& task) { return lower_ascii(task.text) == "buy milk"; });
  };
  // The status follows the task.
  const auto shown = [&] { return after(statuses(), statuses_before); };
  ASSERT_TRUE(pump_until([&] { return milk_task() && window->text().empty() && !shown().empty(); }, 15s))
      << "entry: \"" << window->text() << "\", tasks: " << tasks().size() << ", statuses: " << shown().size();
  EXPECT_EQ(armed(), (std::vector<std::string>{"true", "false"}));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(shown()[0].payload_json).at("text"), "Added to Tasks");
}

}  // namespace
}  // namespace nuvra
