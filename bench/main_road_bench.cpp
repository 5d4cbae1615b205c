// The main road from the key's release to the paste, on the session's desktop (run it inside
// scripts/ci-session): the program's dictation engine started as the program starts it, a generated
// speech model of the real "base" shape that hears " hello" in any audio (random weights cost what
// trained ones do; this one's decoder stops after its word, so the figure is the encoder's, the text
// rules' and the paste's), the push-to-talk key held on the X server's keyboard while espeak-ng's
// speech plays into the virtual microphone, and a GTK entry of this program's own as the focused
// application.
//   BM_KeyReleaseToPaste  release_to_paste_ms: from the key's release on the X server to the text's
//       arrival in the entry (its "changed" signal), the mean of the runs; slowest_ms; threads, the
//       foreground decodes' thread count; reference_encode_ms, the encoder over the full 30-second
//       window of the same model at that thread count (what whisper.cpp's own bench measures), and
//       times_reference = release_to_paste_ms / it.
// The model (about 147 MB) is generated into the temporary folder on the first run and kept.
//
//   scripts/ci-session build/bench/nuvra-main-road-bench
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/tests/support/desktop_program.h"
#include "app/tests/support/gtk_entry_window.h"
#include "asr/asr_parameters.h"
#include "bench/whisper_bench_support.h"
#include "core/runtime/processor_count.h"
#include "core/tests/support/test_programs.h"
#include "platform/engine_thread_spin.h"
#include "tools/whisper_test_model.h"
// Xlib last: its macros clash with the headers above.
#include "app/tests/support/session_keyboard_device.h"

namespace {

using namespace std::chrono_literals;
using nuvra::bench::BenchClock;
using nuvra::test::pump_until;

std::filesystem::path bench_folder() { return std::filesystem::temp_directory_path() / "nuvra-bench"; }

std::filesystem::path speaking_base_model() {
  const std::filesystem::path path = bench_folder() / "base-hello-whisper.bin";
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "generating %s\n", path.c_str());
    std::filesystem::create_directories(path.parent_path());
    nuvra::WhisperTestModelOptions options;
    options.shape = nuvra::WhisperTestModelShape::Base;
    options.spoken_text = " hello";
    if (const auto written = nuvra::write_whisper_test_model(path, options); !written)
      throw std::runtime_error(written.error());
  }
  return path;
}

nuvra::test::DesktopProgram* program = nullptr;
std::filesystem::path speech;

// The encoder over the full window of the loaded model on a kept state, as whisper.cpp's bench runs it.
double reference_encode_ms(int threads) {
  whisper_context* context = program->state.asr_models->current_asr_engine()->context();
  auto kept = nuvra::bench::new_state(context).first;
  nuvra::bench::full_window_encode_ms(context, kept.get(), threads);
  double total = 0;
  for (int i = 0; i < 3; ++i) total += nuvra::bench::full_window_encode_ms(context, kept.get(), threads);
  return total / 3;
}

void on_entry_changed(GtkEditable*, gpointer arrived) {
  *static_cast<std::optional<BenchClock::time_point>*>(arrived) = BenchClock::now();
}

void BM_KeyReleaseToPaste(benchmark::State& state) {
  nuvra::test::SessionKeyboardDevice keyboard;
  nuvra::test::GtkEntryWindow window;
  if (!keyboard.usable() || !window.wait_for_focus()) {
    state.SkipWithError("no keyboard device, or the entry did not get the focus");
    return;
  }
  std::optional<BenchClock::time_point> arrived;
  g_signal_connect(window.entry(), "changed", G_CALLBACK(on_entry_changed), &arrived);

  double total_ms = 0;
  double slowest_ms = 0;
  for (auto _ : state) {
    window.clear();
    pump_until([] { return false; }, 50ms);
    arrived.reset();
    const std::size_t states_before = program->bar_states().size();
    const auto states_since = [&] { return program->bar_states().size() - states_before; };

    keyboard.press(XK_Control_L);
    if (!pump_until([&] { return states_since() >= 1; }, 10s)) {
      state.SkipWithError("the microphone did not open");
      return;
    }
    const pid_t player = nuvra::test::start_program({"paplay", speech.string()});
    pump_until([&] { return ::waitpid(player, nullptr, WNOHANG) == player; }, 30s);
    keyboard.release(XK_Control_L);
    const auto released = BenchClock::now();
    if (!pump_until([&] { return arrived.has_value(); }, 60s)) {
      state.SkipWithError("nothing was pasted");
      return;
    }
    const double ms = std::chrono::duration<double, std::milli>(*arrived - released).count();
    total_ms += ms;
    slowest_ms = std::max(slowest_ms, ms);
    state.SetIterationTime(ms / 1000.0);
    // The dictation is over once the gesture machine's own "done" has been reset to "idle".
    if (!pump_until([&] { return states_since() >= 7; }, 30s)) {
      state.SkipWithError("the bar did not return to idle");
      return;
    }
  }
  const int threads =
      nuvra::asr_thread_count(nuvra::TranscribeMode::Foreground, nuvra::logical_processor_count());
  const double reference_ms = reference_encode_ms(threads);
  const double mean_ms = total_ms / static_cast<double>(state.iterations());
  state.counters["release_to_paste_ms"] = mean_ms;
  state.counters["slowest_ms"] = slowest_ms;
  state.counters["threads"] = threads;
  state.counters["reference_encode_ms"] = reference_ms;
  state.counters["times_reference"] = mean_ms / reference_ms;
}

}  // namespace

int main(int argc, char** argv) {
  // The engine runs in this process: its threads wait as in the desktop program, which also starts
  // itself over for it.
  nuvra::bound_engine_thread_spin(argv);
  benchmark::Initialize(&argc, argv);
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "no display: run inside scripts/ci-session\n");
    return 2;
  }
  std::filesystem::create_directories(bench_folder());
  speech = bench_folder() / "road-speech.wav";
  if (nuvra::test::run_program({"espeak-ng", "-w", speech.string(), "Meet me at the station at five."}) !=
      0) {
    std::fprintf(stderr, "espeak-ng failed\n");
    return 2;
  }
  auto started = nuvra::test::DesktopProgram::start(speaking_base_model());
  if (!started) {
    std::fprintf(stderr, "the program did not start: %s\n", started.error().c_str());
    return 2;
  }
  program = *started;
  if (!program->wait_for_speech_model(std::chrono::minutes(5))) {
    std::fprintf(stderr, "the speech model was not loaded and warmed\n");
    return 2;
  }
  benchmark::RegisterBenchmark("BM_KeyReleaseToPaste", BM_KeyReleaseToPaste)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  nuvra::test::DesktopProgram::remove_data_folder();
  // The program's threads never end: leave without running the destructors they still use.
  std::fflush(nullptr);
  std::_Exit(0);
}
