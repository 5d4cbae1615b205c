#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands/command_task_pool.h"
#include "app/commands/ui_command_dispatcher.h"
#include "app/dictation/own_input_window.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/program/program_card_services.h"
#include "app/program/program_cloud_services.h"
#include "app/program/program_state.h"
#include "app/records/long_recordings.h"
#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_autostart.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_credential_store.h"
#include "platform/fake/fake_file_dialogs.h"
#include "platform/fake/fake_foreground_app.h"
#include "platform/fake/fake_process_launcher.h"
#include "platform/fake/fake_screen_snip.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/fake/fake_window_shell.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra::test {

// The data folder of the rig now alive: ProgramState asks a plain function for it.
inline std::filesystem::path& command_rig_data_folder() {
  static std::filesystem::path folder;
  return folder;
}
inline std::filesystem::path current_command_rig_data_folder() { return command_rig_data_folder(); }

// A program's state over a fresh data folder and fakes of everything outside it, its stores filled
// with one record each, and the dispatcher over both; call() sends one command as our hub page would
// and waits for its reply. One rig at a time per process: the stores' status sets are process-wide,
// and the rig clears the names it uses.
class CommandRig {
 public:
  static constexpr std::string_view hub_page = "nuvra://localhost/index.html";

  CommandRig() {
    install_test_data_key();
    command_rig_data_folder() = folder.path();
    clear_store_status();
    app.publish(events);
    state.settings.fill(default_settings());
    cards.open.note = true;  // the note card is showing
    TaskItem task;
    task.text = "Buy milk";
    task.created_ts = 1'700'000'000;
    state.records.tasks.fill(TaskStore{{task}, 0, {}});
    state.records.notes.fill(
        NoteStore{{Note{0, "", "Call Ana", std::nullopt, 1'700'000'000, 1'700'000'000}}, 1, {}});
    state.records.dictionary.fill(DictionaryStore{{DictionaryEntry{"x", {"ex"}, DictionarySource::Manual}}});
    state.records.snippets.fill(SnippetStore{{SnippetEntry{"x", "Best, Ana"}}});
    state.records.contacts.fill(ContactStore{{ContactEntry{"x", "ana@example.com", std::nullopt}}});
    CloudHistoryItem answer;
    answer.ts_unix = 1'700'000'000;
    answer.instruction = "Summarise";
    answer.text = "A summary";
    answer.model = "gemini-flash-lite-latest";
    CloudHistoryStore history;
    history.items.push_back(std::move(answer));
    history.lifetime_actions = 1;
    state.cloud_history.fill(std::move(history));
    // Every model counts as being downloaded already, so that no command starts a download here.
    for (const ModelKind kind : {ModelKind::AsrBase, ModelKind::AsrSmall, ModelKind::CleanupHalf}) {
      state.downloader.claim_model_download(kind, false);
    }
  }
  ~CommandRig() { clear_store_status(); }
  CommandRig(const CommandRig&) = delete;
  CommandRig& operator=(const CommandRig&) = delete;

  static void clear_store_status() {
    for (const std::string_view name :
         {"notes", "tasks", "stats", "contacts", "snippets", "settings", "documents", "templates",
          "dictionary", "recordings", "cloud_history", "usage_insights", "keychain"}) {
      unlock_store(name);
      clear_store_notices(name);
    }
  }

  // Sends the call with its arguments' JSON text, or with the value as it stands.
  CommandReply call(std::string_view name, std::string_view arguments = "{}") {
    return call_with(name, parse_strict_json(arguments).value());
  }
  CommandReply call_with(std::string_view name, CommandPayload arguments, CommandCaller caller = own_page()) {
    auto replied = std::make_shared<std::promise<CommandReply>>();
    auto reply = replied->get_future();
    last_outcome = dispatcher.dispatch_ui_command(
        {std::string(name), std::move(arguments), std::move(caller), [replied, this](CommandReply answer) {
           ++replies;
           replied->set_value(std::move(answer));
         }});
    if (reply.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {true, "(no reply)"};
    return reply.get();
  }

  static CommandCaller own_page() { return {std::string(hub_page), true}; }

  TemporaryFolder folder;
  FakeClock clock;
  FakeCredentialStore credentials;
  FakeAutostart autostart;
  FakeProcessLauncher processes{clock, [](std::string_view) { return FakeProcessLauncher::Stall{}; }};
  RecordingEventSink events;
  ApplicationHandle app;
  FakeWindowShell windows;
  ProgramState state{ProgramPlatform{.clock = clock,
                                     .credentials = credentials,
                                     .autostart = autostart,
                                     .processes = processes,
                                     .app = app,
                                     .own_executable = folder / "nuvra-app",
                                     .data_folder = current_command_rig_data_folder,
                                     .windows = &windows}};

  FakeClipboard clipboard;
  FakeSyntheticInput synthetic_input;
  OwnInputWindow own_input{clock};
  SyntheticKeyboard keyboard{synthetic_input, clipboard, clock, own_input};
  FakeShell shell;
  FakeAudioInput microphone{[] {
    FakeAudioInput::Script script;
    script.properties = {"bluez_input.00_1B_66.0", "bluetooth"};
    return script;
  }()};
  FakeFileDialogs file_dialogs;
  CapturedLog log;
  PendingCards cards;
  CardServices card_services = [this] {
    CardServices services = program_card_services(
        state, cards, {.set_focusable = [](bool) {}, .focus = [] {}}, shell, keyboard, {}, false);
    services.log = log.file();
    return services;
  }();
  // The long recording's own microphone; its checkpoint and finalisation threads wait in
  // recording_threads until the test runs them.
  std::shared_ptr<FakeAudioInput> recording_microphone = std::make_shared<FakeAudioInput>();
  std::vector<ThreadBody> recording_threads;
  LongRecordings long_recordings{LongRecordingServices{
      .store = state.recordings,
      .control = state.recording_control,
      .hooks = state.hooks,
      .microphone = {.input = recording_microphone,
                     .clock = std::make_shared<FakeClock>(),
                     .events = nullptr},
      .speech = {},
      .clock = clock,
      .start_thread = [this](std::string, ThreadBody body) { recording_threads.push_back(std::move(body)); },
      .log = log.file(),
  }};
  FakeForegroundApp foreground_app;
  // Never opens: a snip started here is given up at once.
  FakeScreenSnip screen_snip{[] { return false; }};
  CloudActionServices cloud_actions =
      program_cloud_action_services(state, CloudActionDesktop{.keyboard = keyboard,
                                                              .foreground_app = foreground_app,
                                                              .file_dialogs = file_dialogs,
                                                              .screen_snip = screen_snip,
                                                              .clipboard = clipboard,
                                                              .log = log.file()});
  std::atomic<std::int32_t> ui_tz_offset_minutes{0};
  std::atomic<int> exits{0};
  std::atomic<int> replies{0};
  DispatchOutcome last_outcome = DispatchOutcome::Handled;
  UiCommandDispatcher dispatcher{
      state, UiCommandServices{
                 .keyboard = keyboard,
                 .shell = shell,
                 .microphone = microphone,
                 .windows = windows,
                 .restart = ProgramRestart{
                     .launcher = processes,
                     .executable_path = [] { return std::filesystem::path("/opt/nuvra/nuvra-app"); },
                     .environment = [] { return std::vector<std::string>{"HOME=/home/ana"}; },
                     .exit_program = [this] { ++exits; }},
                 .tasks = tasks,
                 .cards = card_services,
                 .ui_tz_offset_minutes = ui_tz_offset_minutes,
                 .usage_insights_upload = {},
                 .long_recordings = long_recordings,
                 .file_dialogs = file_dialogs,
                 .cloud_actions = cloud_actions,
                 .cloud_providers = cloud_provider_api,
                 .log = log.file(),
             }};
  // Declared after everything its tasks touch, the dispatcher included, so that it is destroyed first
  // and waits for them.
  CommandTaskPool tasks{2};
};

}  // namespace nuvra::test
