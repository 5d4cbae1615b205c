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

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "asr/asr_engine.h"
#include "asr/asr_parameters.h"
#include "asr/whisper_parameters.h"
#include "bench/bench_arguments.h"
#include "core/runtime/processor_count.h"
#include "tools/whisper_test_model.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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

// Something voice-like at 16 kHz: a few harmonics of a wandering pitch under a little noise.
std::vector<float> test_audio(int seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds) * 16'000);
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.01f);
  double phase = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / 16'000.0;
    phase += 2 * M_PI * (140.0 + 30.0 * std::sin(2 * M_PI * 0.7 * t)) / 16'000.0;
    const double voice = 0.08 * std::sin(phase) + 0.04 * std::sin(2 * phase) + 0.02 * std::sin(3 * phase);
    samples[i] = static_cast<float>(voice * (0.6 + 0.4 * std::sin(2 * M_PI * 2.5 * t))) + noise(random);
  }
  return samples;
}

// One decode with the program's parameters, the encoder context and the thread count aside.
double decode_ms(const nuvra::AsrEngine& engine, const std::vector<float>& samples, int audio_ctx,
                 int threads) {
  const auto start = Clock::now();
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
  const std::vector<float> samples = test_audio(static_cast<int>(state.range(0)));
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

using StatePointer = std::unique_ptr<whisper_state, void (*)(whisper_state*)>;

// A decoding state and the milliseconds its creation took.
std::pair<StatePointer, double> new_state(const nuvra::AsrEngine& engine) {
  const auto start = Clock::now();
  StatePointer state(whisper_init_state(engine.context()), whisper_free_state);
  const double ms = milliseconds_since(start);
  if (state == nullptr) throw std::runtime_error("no decoding state");
  return {std::move(state), ms};
}

// The encoder over the full window on `state`, after a zero mel of 30 s has been set.
double full_window_encode_ms(const nuvra::AsrEngine& engine, whisper_state* state, int threads) {
  const int frames = 2 * whisper_n_audio_ctx(engine.context());
  const int mels = whisper_model_n_mels(engine.context());
  const std::vector<float> silence(static_cast<std::size_t>(frames) * static_cast<std::size_t>(mels), 0.0f);
  if (whisper_set_mel_with_state(engine.context(), state, silence.data(), frames, mels) != 0) {
    throw std::runtime_error("setting the mel failed");
  }
  const auto start = Clock::now();
  if (whisper_encode_with_state(engine.context(), state, 0, threads) != 0) {
    throw std::runtime_error("encode failed");
  }
  return milliseconds_since(start);
}

double full_decode_ms(const nuvra::AsrEngine& engine, whisper_state* state, const std::vector<float>& samples,
                      int threads) {
  const whisper_full_params params = nuvra::asr_full_params(samples.size(), false, nullptr, threads, nullptr);
  const auto start = Clock::now();
  if (whisper_full_with_state(engine.context(), state, params, samples.data(),
                              static_cast<int>(samples.size())) != 0) {
    throw std::runtime_error("decode failed");
  }
  return milliseconds_since(start);
}

// Runs `cold` and `warm` in turns, each first on every other iteration, so that a drift of the
// machine's load favours neither.
template <typename Cold, typename Warm>
void alternate(bool cold_first, Cold cold, Warm warm) {
  if (cold_first) {
    cold();
    warm();
  } else {
    warm();
    cold();
  }
}

// Argument: threads.
void BM_FullWindowEncode(benchmark::State& state) {
  const nuvra::AsrEngine& engine = base_engine();
  const int threads = static_cast<int>(state.range(0));
  auto kept = new_state(engine).first;
  full_window_encode_ms(engine, kept.get(), threads);  // its first encode is a cold one
  double state_total = 0, cold_total = 0, warm_total = 0;
  bool cold_first = true;
  for (auto _ : state) {
    alternate(
        cold_first,
        [&] {
          auto [fresh, state_ms] = new_state(engine);
          state_total += state_ms;
          cold_total += full_window_encode_ms(engine, fresh.get(), threads);
        },
        [&] { warm_total += full_window_encode_ms(engine, kept.get(), threads); });
    cold_first = !cold_first;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  state.counters["state_ms"] = state_total / iterations;
  state.counters["cold_encode_ms"] = cold_total / iterations;
  state.counters["warm_encode_ms"] = warm_total / iterations;
}

// Argument: threads.
void BM_TailDecode(benchmark::State& state) {
  const nuvra::AsrEngine& engine = base_engine();
  const int threads = static_cast<int>(state.range(0));
  const std::vector<float> samples = test_audio(5);
  auto kept = new_state(engine).first;
  full_decode_ms(engine, kept.get(), samples, threads);
  double state_total = 0, cold_total = 0, warm_total = 0;
  bool cold_first = true;
  for (auto _ : state) {
    alternate(
        cold_first,
        [&] {
          auto [fresh, state_ms] = new_state(engine);
          state_total += state_ms;
          cold_total += full_decode_ms(engine, fresh.get(), samples, threads);
        },
        [&] { warm_total += full_decode_ms(engine, kept.get(), samples, threads); });
    cold_first = !cold_first;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  state.counters["audio_ctx"] = nuvra::asr_audio_ctx(samples.size());
  state.counters["state_ms"] = state_total / iterations;
  state.counters["cold_decode_ms"] = cold_total / iterations;
  state.counters["warm_decode_ms"] = warm_total / iterations;
  state.counters["cold_total_ms"] = (state_total + cold_total) / iterations;
  state.counters["saved_ms"] = (state_total + cold_total - warm_total) / iterations;
}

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
