// The main road on the session's desktop (scripts/ci-session): the program's dictation engine started
// the way the program starts it, with the tiny speech model that hears " hello" in any audio. Holding
// the push-to-talk key on the keyboard while speech plays into the virtual microphone ends in a paste
// into a focused GTK entry, with the bar's states in order; a command typed between two Right Ctrl
// taps runs and its typed characters are erased; a task of the blocking pool that throws leaves the
// program answering commands and dictating.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/commands/command_task_pool.h"
#include "app/commands/ui_command_dispatcher.h"
#include "app/main/desktop_program.h"
#include "app/program/program_cloud_services.h"
#include "app/records/long_recordings.h"
#include "app/tests/support/desktop_program.h"
#include "app/tests/support/gtk_entry_window.h"
#include "core/tests/support/temporary_folder.h"
#include "core/tests/support/test_programs.h"
#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_file_dialogs.h"
#include "platform/fake/fake_screen_snip.h"
#include "platform/fake/fake_window_shell.h"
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

// The UI command dispatcher over the running program, as the program wires it, on the program's own
// blocking pool; the windows, file dialogs, snip and the long recording's microphone are fakes.
class PageCommands {
 public:
  explicit PageCommands(test::DesktopProgram& program)
      : cloud_actions_(program_cloud_action_services(
            program.state, CloudActionDesktop{.keyboard = program.engine->keyboard(),
                                              .foreground_app = *program.desktop.foreground_app,
                                              .file_dialogs = file_dialogs_,
                                              .screen_snip = screen_snip_,
                                              .clipboard = *program.desktop.clipboard})),
        long_recordings_(LongRecordingServices{
            .store = program.state.recordings,
            .control = program.state.recording_control,
            .hooks = program.state.hooks,
            .microphone = {.input = recording_microphone_,
                           .clock = std::make_shared<SystemClock>(),
                           .events = nullptr},
            .speech = {},
            .clock = program.clock,
        }),
        dispatcher_(program.state,
                    UiCommandServices{
                        .keyboard = program.engine->keyboard(),
                        .shell = program.shell,
                        .microphone = microphone_,
                        .windows = windows_,
                        .restart = ProgramRestart{.launcher = program.processes,
                                                  .executable_path = [] { return std::filesystem::path(); },
                                                  .environment = [] { return std::vector<std::string>{}; },
                                                  .exit_program = [] {}},
                        .tasks = command_task_pool(),
                        .cards = program.engine->cards(),
                        .ui_tz_offset_minutes = program.state.ui_tz_offset_minutes,
                        .usage_insights_upload = {},
                        .long_recordings = long_recordings_,
                        .file_dialogs = file_dialogs_,
                        .cloud_actions = cloud_actions_,
                    }) {}

  // Calls the command as the hub's page does and waits for its reply; none within 10 s.
  std::optional<CommandReply> call(std::string name, nlohmann::json arguments) {
    auto replied = std::make_shared<std::promise<CommandReply>>();
    std::future<CommandReply> reply = replied->get_future();
    dispatcher_.dispatch_ui_command(
        {std::move(name), std::move(arguments), CommandCaller{"nuvra://localhost/index.html", true},
         [replied](CommandReply answer) { replied->set_value(std::move(answer)); }});
    if (!pump_until([&] { return reply.wait_for(0s) == std::future_status::ready; }, 10s))
      return std::nullopt;
    return reply.get();
  }

 private:
  test::FakeAudioInput microphone_;
  std::shared_ptr<test::FakeAudioInput> recording_microphone_ = std::make_shared<test::FakeAudioInput>();
  test::FakeWindowShell windows_;
  test::FakeFileDialogs file_dialogs_;
  test::FakeScreenSnip screen_snip_{[] { return false; }};
  CloudActionServices cloud_actions_;
  LongRecordings long_recordings_;
  UiCommandDispatcher dispatcher_;
};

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

  // Holds the push-to-talk key ("fn": Left Ctrl) while `words` play into the microphone, and waits
  // for a paste into the entry. The text is the tiny model's: a paste happened, whatever its words.
  void dictate(const std::string& words) {
    const std::string speech = (folder / "speech.wav").string();
    ASSERT_EQ(test::run_program({"espeak-ng", "-w", speech, words}), 0);
    const std::size_t states_before = program->bar_states().size();
    keyboard.press(XK_Control_L);
    const bool opened = pump_until([&] { return program->bar_states().size() > states_before; }, 10s);
    const pid_t player = opened ? test::start_program({"paplay", speech}) : -1;
    const bool played = player > 0 && wait_for_child(player, 30s);
    keyboard.release(XK_Control_L);
    ASSERT_TRUE(opened) << "the microphone did not open";
    ASSERT_TRUE(played) << "the speech did not finish playing";
    ASSERT_TRUE(pump_until([&] { return !window->text().empty(); }, 30s)) << "nothing was pasted";
  }

  static inline test::DesktopProgram* program = nullptr;
  test::TemporaryFolder folder;
  test::SessionKeyboardDevice keyboard;
  std::optional<test::GtkEntryWindow> window;
};

TEST_F(SessionMainRoad, HoldingTheKeyWhileSpeechPlaysPastesTheHeardTextWithTheBarInOrder) {
  const std::size_t states_before = program->bar_states().size();
  const auto states = [&] { return after(program->bar_states(), states_before); };
  ASSERT_NO_FATAL_FAILURE(dictate("Meet me at the station at five."));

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

// A task of the program's blocking pool that throws is a panic of that task alone: the crash hook
// writes its report, and the program still answers the pages' commands, on the same pool, and still
// pastes a dictation.
TEST_F(SessionMainRoad, APoolTaskThatThrowsLeavesTheProgramAnsweringAndDictating) {
  // Where the crash hook leaves its report.
  ::setenv("LOCALAPPDATA", folder.path().c_str(), 1);
  install_crash_hook();
  PageCommands commands(*program);
  const std::filesystem::path pending = folder / "com.nuvra.nuvra" / "diagnostics" / "pending";
  const auto reported = [&] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pending, error))
      if (entry.path().extension() == ".json") return true;
    return false;
  };

  command_task_pool().post([] { throw std::runtime_error("the test's own failure"); });
  ASSERT_TRUE(pump_until(reported, 20s)) << "no crash report";

  // Every thread of the pool takes a task: whichever threw, the pool answers them all.
  for (int call = 0; call < 20; ++call) {
    const std::optional<CommandReply> reply =
        commands.call("pick_bulk_output_folder", nlohmann::json::object());
    ASSERT_TRUE(reply) << "no answer to call " << call;
    EXPECT_EQ(*reply, (CommandReply{false, "null"}));
  }
  const std::optional<CommandReply> added = commands.call("add_task", {{"text", "call the bank"}});
  ASSERT_TRUE(added);
  EXPECT_FALSE(added->rejected) << added->json;
  EXPECT_TRUE(
      std::ranges::any_of(tasks(), [](const TaskItem& task) { return task.text == "call the bank"; }));

  ASSERT_NO_FATAL_FAILURE(dictate("Meet me at the station at five."));
}

}  // namespace
}  // namespace nuvra
