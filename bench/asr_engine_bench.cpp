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
#include <benchmark/benchmark.h>
#include <whisper.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "asr/asr_engine.h"
#include "asr/asr_parameters.h"
#include "asr/whisper_parameters.h"
#include "core/runtime/processor_count.h"
#include "tools/whisper_test_model.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const nuvra::AsrEngine& base_engine() {
  static const nuvra::AsrEngine engine = [] {
    const auto path = std::filesystem::temp_directory_path() / "nuvra-bench" / "base-whisper-quiet.bin";
    if (!std::filesystem::exists(path)) {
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

}  // namespace

BENCHMARK_MAIN();
