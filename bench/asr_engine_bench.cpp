// The speech engine on a model of whisper "base" shape (512 wide, 6 encoder and 6 decoder layers;
// random weights cost the same as trained ones) with the program's decoding parameters:
//   BM_Transcribe/<seconds>/<threads>  a decode of 5, 10 or 30 s of audio with the encoder context
//                            fitted to the audio (asr_audio_ctx) against the same decode over the
//                            full 30-second window (1,500 positions). Counters: fitted_ms, full_ms
//                            and speedup = full_ms / fitted_ms; audio_ctx is the fitted size.
// The model's decoder ends each decode after two tokens (WhisperTestModelOptions::quiet): random
// weights would otherwise fill the text context with noise and retry at every fallback temperature,
// a decoder cost that trained models do not have and that would hide the encoder's. What is
// measured is thus the encoder and the fixed cost of a decode, which the context size decides.
// Each iteration runs both back to back, so load from elsewhere on the machine hits both.
// The model (about 147 MB) is generated into the temporary folder on the first run and kept there.
//
// The program makes a fresh decoding state for every decode; what a state kept between decodes would
// save is measured at the thread counts given with --threads=N[,N...] (default: the foreground's):
//   BM_FullWindowEncode/<threads>  the encoder alone over the full window (zero-padded mel, as the
//                            engines' own benchmark tool does), on a fresh state (cold) and on a
//                            kept one (warm). Counters: state_ms, cold_encode_ms, warm_encode_ms.
//   BM_TailDecode/<threads>  a decode of a 5-second tail with the program's parameters (fitted
//                            context), fresh state against kept state. Counters: state_ms,
//                            cold_decode_ms, warm_decode_ms, cold_total_ms = state_ms +
//                            cold_decode_ms, saved_ms = cold_total_ms - warm_decode_ms.
// --model=PATH benchmarks another model file (any shape from nuvra-make-test-model) instead.
#include <benchmark/benchmark.h>
#include <whisper.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "asr/asr_engine.h"
#include "asr/asr_parameters.h"
#include "asr/whisper_parameters.h"
#include "bench/bench_arguments.h"
#include "bench/whisper_bench_support.h"
#include "core/runtime/processor_count.h"
#include "tools/whisper_test_model.h"

namespace {

using nuvra::bench::BenchClock;
using nuvra::bench::milliseconds_since;

// Set by --model; empty for the generated base-shaped model.
std::string model_path_override;

const nuvra::AsrEngine& base_engine() {
  static const nuvra::AsrEngine engine = [] {
    const std::filesystem::path path =
        !model_path_override.empty()
            ? std::filesystem::path(model_path_override)
            : std::filesystem::temp_directory_path() / "nuvra-bench" / "base-whisper-quiet.bin";
    if (model_path_override.empty() && !std::filesystem::exists(path)) {
      std::fprintf(stderr, "generating %s\n", path.c_str());
      std::filesystem::create_directories(path.parent_path());
      nuvra::WhisperTestModelOptions options;
      options.shape = nuvra::WhisperTestModelShape::Base;
      options.quiet = true;
      if (const auto written = nuvra::write_whisper_test_model(path, options); !written) {
        throw std::runtime_error(written.error());
      }
    }
    auto loaded = nuvra::load_asr_engine(path.string());
    if (!loaded) throw std::runtime_error(loaded.error());
    return *loaded;
  }();
  return engine;
}

// One decode with the program's parameters, the encoder context and the thread count aside.
double decode_ms(const nuvra::AsrEngine& engine, const std::vector<float>& samples, int audio_ctx,
                 int threads) {
  const auto start = BenchClock::now();
  std::unique_ptr<whisper_state, void (*)(whisper_state*)> state(whisper_init_state(engine.context()),
                                                                 whisper_free_state);
  whisper_full_params params = nuvra::asr_full_params(samples.size(), false, nullptr, threads, nullptr);
  params.audio_ctx = audio_ctx;
  if (state == nullptr || whisper_full_with_state(engine.context(), state.get(), params, samples.data(),
                                                  static_cast<int>(samples.size())) != 0) {
    throw std::runtime_error("decode failed");
  }
  return milliseconds_since(start);
}

// Arguments: seconds of audio; threads, 0 for the foreground's own count (every processor). The
// fixed count of 2 keeps the comparison readable on a machine busy with other work, where a decode
// that waits for all processors at every step mostly measures the waiting.
void BM_Transcribe(benchmark::State& state) {
  const nuvra::AsrEngine& engine = base_engine();
  const std::vector<float> samples = nuvra::bench::voice_like_audio(static_cast<double>(state.range(0)));
  const int threads = state.range(1) != 0 ? static_cast<int>(state.range(1))
                                          : nuvra::asr_thread_count(nuvra::TranscribeMode::Foreground,
                                                                    nuvra::logical_processor_count());
  const int fitted_ctx = nuvra::asr_audio_ctx(samples.size());
  double fitted_total = 0;
  double full_total = 0;
  for (auto _ : state) {
    fitted_total += decode_ms(engine, samples, fitted_ctx, threads);
    full_total += decode_ms(engine, samples, 1'500, threads);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  state.counters["audio_ctx"] = fitted_ctx;
  state.counters["fitted_ms"] = fitted_total / iterations;
  state.counters["full_ms"] = full_total / iterations;
  state.counters["speedup"] = full_total / fitted_total;
}
BENCHMARK(BM_Transcribe)->ArgsProduct({{5, 10, 30}, {0, 2}})->Iterations(3)->Unit(benchmark::kMillisecond);

// Argument: threads.
void BM_FullWindowEncode(benchmark::State& state) {
  nuvra::bench::full_window_encode(state, base_engine().context());
}

// Argument: threads.
void BM_TailDecode(benchmark::State& state) { nuvra::bench::tail_decode(state, base_engine().context()); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto arguments = nuvra::read_bench_arguments(argc, argv);
  if (!arguments) return 2;
  model_path_override = arguments->model_path;
  std::vector<int> thread_counts = arguments->thread_counts;
  if (thread_counts.empty()) {
    thread_counts.push_back(
        nuvra::asr_thread_count(nuvra::TranscribeMode::Foreground, nuvra::logical_processor_count()));
  }
  for (const int threads : thread_counts) {
    benchmark::RegisterBenchmark("BM_FullWindowEncode", BM_FullWindowEncode)
        ->Arg(threads)
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TailDecode", BM_TailDecode)
        ->Arg(threads)
        ->Iterations(4)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
