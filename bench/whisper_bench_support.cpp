#include "bench/whisper_bench_support.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "asr/asr_parameters.h"
#include "asr/whisper_parameters.h"

namespace nuvra::bench {

namespace {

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

}  // namespace

double milliseconds_since(BenchClock::time_point start) {
  return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

std::vector<float> voice_like_audio(double seconds, std::uint32_t sample_rate) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * sample_rate));
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.01f);
  const double rate = sample_rate;
  double phase = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += 2 * M_PI * (140.0 + 30.0 * std::sin(2 * M_PI * 0.7 * t)) / rate;
    const double voice = 0.08 * std::sin(phase) + 0.04 * std::sin(2 * phase) + 0.02 * std::sin(3 * phase);
    samples[i] = static_cast<float>(voice * (0.6 + 0.4 * std::sin(2 * M_PI * 2.5 * t))) + noise(random);
  }
  return samples;
}

std::pair<StatePointer, double> new_state(whisper_context* context) {
  const auto start = BenchClock::now();
  StatePointer state(whisper_init_state(context), whisper_free_state);
  const double ms = milliseconds_since(start);
  if (state == nullptr) throw std::runtime_error("no decoding state");
  return {std::move(state), ms};
}

double full_window_encode_ms(whisper_context* context, whisper_state* state, int threads) {
  const int frames = 2 * whisper_n_audio_ctx(context);
  const int mels = whisper_model_n_mels(context);
  const std::vector<float> silence(static_cast<std::size_t>(frames) * static_cast<std::size_t>(mels), 0.0f);
  if (whisper_set_mel_with_state(context, state, silence.data(), frames, mels) != 0) {
    throw std::runtime_error("setting the mel failed");
  }
  const auto start = BenchClock::now();
  if (whisper_encode_with_state(context, state, 0, threads) != 0) throw std::runtime_error("encode failed");
  return milliseconds_since(start);
}

double full_decode_ms(whisper_context* context, whisper_state* state, const std::vector<float>& samples,
                      int threads, const ParameterChange& change) {
  whisper_full_params params = asr_full_params(samples.size(), false, nullptr, threads, nullptr);
  if (change) change(params);
  const auto start = BenchClock::now();
  if (whisper_full_with_state(context, state, params, samples.data(), static_cast<int>(samples.size())) !=
      0) {
    throw std::runtime_error("decode failed");
  }
  return milliseconds_since(start);
}

void full_window_encode(benchmark::State& state, whisper_context* context) {
  const int threads = static_cast<int>(state.range(0));
  auto kept = new_state(context).first;
  full_window_encode_ms(context, kept.get(), threads);  // its first encode is a cold one
  double state_total = 0, cold_total = 0, warm_total = 0;
  bool cold_first = true;
  for (auto _ : state) {
    alternate(
        cold_first,
        [&] {
          auto [fresh, state_ms] = new_state(context);
          state_total += state_ms;
          cold_total += full_window_encode_ms(context, fresh.get(), threads);
        },
        [&] { warm_total += full_window_encode_ms(context, kept.get(), threads); });
    cold_first = !cold_first;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  state.counters["state_ms"] = state_total / iterations;
  state.counters["cold_encode_ms"] = cold_total / iterations;
  state.counters["warm_encode_ms"] = warm_total / iterations;
}

void tail_decode(benchmark::State& state, whisper_context* context, const ParameterChange& change) {
  const int threads = static_cast<int>(state.range(0));
  const std::vector<float> samples = voice_like_audio(5);
  auto kept = new_state(context).first;
  full_decode_ms(context, kept.get(), samples, threads, change);
  double state_total = 0, cold_total = 0, warm_total = 0;
  bool cold_first = true;
  for (auto _ : state) {
    alternate(
        cold_first,
        [&] {
          auto [fresh, state_ms] = new_state(context);
          state_total += state_ms;
          cold_total += full_decode_ms(context, fresh.get(), samples, threads, change);
        },
        [&] { warm_total += full_decode_ms(context, kept.get(), samples, threads, change); });
    cold_first = !cold_first;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  state.counters["audio_ctx"] = asr_audio_ctx(samples.size());
  state.counters["state_ms"] = state_total / iterations;
  state.counters["cold_decode_ms"] = cold_total / iterations;
  state.counters["warm_decode_ms"] = warm_total / iterations;
  state.counters["cold_total_ms"] = (state_total + cold_total) / iterations;
  state.counters["saved_ms"] = (state_total + cold_total - warm_total) / iterations;
}

}  // namespace nuvra::bench
