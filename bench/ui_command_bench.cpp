// One UI command's round trip through the dispatcher, as the bridge makes it: the page's arguments
// text read, the call dispatched (the caller checked, the name looked up, the arguments taken by the
// table), the body run and the answer written. Over fakes of the desktop, with the statistics store
// holding a long history. Goal: a small command under 20 µs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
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
#include "bench/stats_history.h"
#include "bench/store_bench_files.h"
#include "core/json/strict_json.h"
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

namespace nuvra {
namespace {

std::filesystem::path bench_data_folder() { return bench::bench_folder(); }

// The program's state and the dispatcher over it, made once for every benchmark.
struct DispatchBench {
  DispatchBench() { state.records.stats.fill(bench::long_history()); }

  test::FakeClock clock;
  test::FakeCredentialStore credentials;
  test::FakeAutostart autostart;
  test::FakeProcessLauncher processes{clock,
                                      [](std::string_view) { return test::FakeProcessLauncher::Stall{}; }};
  ApplicationHandle app;
  ProgramState state{ProgramPlatform{clock, credentials, autostart, processes, app, "/opt/nuvra/nuvra-app",
                                     bench_data_folder}};
  test::FakeClipboard clipboard;
  test::FakeSyntheticInput synthetic_input;
  OwnInputWindow own_input{clock};
  SyntheticKeyboard keyboard{synthetic_input, clipboard, clock, own_input};
  test::FakeShell shell;
  test::FakeAudioInput microphone;
  test::FakeWindowShell windows;
  test::FakeFileDialogs file_dialogs;
  PendingCards cards;
  CardServices card_services = program_card_services(
      state, cards, {.set_focusable = [](bool) {}, .focus = [] {}}, shell, keyboard, {}, false);
  LongRecordings long_recordings{LongRecordingServices{
      .store = state.recordings,
      .control = state.recording_control,
      .hooks = state.hooks,
      .microphone = {.input = std::make_shared<test::FakeAudioInput>(),
                     .clock = std::make_shared<test::FakeClock>(),
                     .events = nullptr},
      .speech = {},
      .clock = clock,
  }};
  test::FakeForegroundApp foreground_app;
  test::FakeScreenSnip screen_snip;
  CloudActionServices cloud_actions =
      program_cloud_action_services(state, CloudActionDesktop{.keyboard = keyboard,
                                                              .foreground_app = foreground_app,
                                                              .file_dialogs = file_dialogs,
                                                              .screen_snip = screen_snip,
                                                              .clipboard = clipboard});
  std::atomic<std::int32_t> ui_tz_offset_minutes{0};
  UiCommandDispatcher dispatcher{
      state, UiCommandServices{
                 .keyboard = keyboard,
                 .shell = shell,
                 .microphone = microphone,
                 .windows = windows,
                 .restart = ProgramRestart{.launcher = processes,
                                           .executable_path = [] { return std::filesystem::path(); },
                                           .environment = [] { return std::vector<std::string>(); },
                                           .exit_program = [] {}},
                 .tasks = command_task_pool(),
                 .cards = card_services,
                 .ui_tz_offset_minutes = ui_tz_offset_minutes,
                 .usage_insights_upload = {},
                 .long_recordings = long_recordings,
                 .file_dialogs = file_dialogs,
                 .cloud_actions = cloud_actions,
                 .cloud_providers = cloud_provider_api,
                 .log = stderr,
             }};
};

DispatchBench& dispatch_bench() {
  static DispatchBench bench;
  return bench;
}

void round_trip(benchmark::State& state, std::string_view name, std::string_view arguments_text,
                bool rejected) {
  DispatchBench& bench = dispatch_bench();
  std::size_t answer_bytes = 0;
  for (auto _ : state) {
    auto arguments = parse_strict_json(arguments_text);
    CommandReply reply;
    bench.dispatcher.dispatch_ui_command({std::string(name), std::move(*arguments),
                                          CommandCaller{"nuvra://localhost/index.html", true},
                                          [&reply](CommandReply answer) { reply = std::move(answer); }});
    if (reply.rejected != rejected) {
      state.SkipWithError(reply.json.c_str());
      break;
    }
    answer_bytes = reply.json.size();
    benchmark::DoNotOptimize(reply);
  }
  state.counters["answer_bytes"] = static_cast<double>(answer_bytes);
}

// A small command: one text argument, a fake clipboard, a boolean answer.
void BM_CopyToClipboard(benchmark::State& state) {
  round_trip(state, "copy_to_clipboard", R"({"text":"Meeting moved to ten, same room."})", false);
}

// No arguments and a constant answer: the dispatcher's own share of a call.
void BM_Platform(benchmark::State& state) { round_trip(state, "platform", "{}", false); }

// The hub's statistics over 20,000 sessions, computed when the hub opens. Goal: under 20 ms on 8 cores.
void BM_GetStatsOverLongHistory(benchmark::State& state) {
  round_trip(state, "get_stats", R"({"tzOffsetMinutes":-60})", false);
}

BENCHMARK(BM_CopyToClipboard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Platform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetStatsOverLongHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuvra

int main(int argc, char** argv) { return nuvra::bench::run_store_benchmarks(argc, argv); }
