#pragma once

// What the speech benchmarks share: voice-like test audio, decoding states, the encoder over the
// full 30-second window (what whisper.cpp's own bench measures) and a decode on a fresh state
// against a kept one.

#include <benchmark/benchmark.h>
#include <whisper.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nuvra::bench {

using BenchClock = std::chrono::steady_clock;

double milliseconds_since(BenchClock::time_point start);

// Something voice-like at 16 kHz: a few harmonics of a wandering pitch under a little noise.
std::vector<float> voice_like_audio(double seconds, std::uint32_t sample_rate = 16'000);

using StatePointer = std::unique_ptr<whisper_state, void (*)(whisper_state*)>;

// A decoding state and the milliseconds its creation took.
std::pair<StatePointer, double> new_state(whisper_context* context);

// The encoder alone over the full window on `state`, after a zero mel of 30 s has been set.
double full_window_encode_ms(whisper_context* context, whisper_state* state, int threads);

// Changes the program's decoding parameters for a benchmark (a token cap for random weights).
using ParameterChange = std::function<void(whisper_full_params&)>;

// One decode of `samples` on `state` with the program's parameters, changed by `change` when given.
double full_decode_ms(whisper_context* context, whisper_state* state, const std::vector<float>& samples,
                      int threads, const ParameterChange& change = {});

// Benchmark bodies. Argument 0 of `state` is the thread count.
//   full_window_encode: counters state_ms, cold_encode_ms (fresh state), warm_encode_ms (kept state).
//   tail_decode: a 5-second tail with the program's parameters; counters state_ms, cold_decode_ms,
//   warm_decode_ms, cold_total_ms = state_ms + cold_decode_ms, saved_ms = cold_total_ms - warm_decode_ms.
void full_window_encode(benchmark::State& state, whisper_context* context);
void tail_decode(benchmark::State& state, whisper_context* context, const ParameterChange& change = {});

}  // namespace nuvra::bench
