#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nuvra {

// What one block of interleaved samples gave when it was mixed down.
struct MonoBlock {
  std::size_t frames = 0;    // whole frames; the samples of a trailing partial frame are ignored
  float sum_of_squares = 0;  // of the mono samples, for the level meter
};

// A device that reports no channels is read as mono.
std::uint16_t effective_channel_count(std::uint16_t channels);

// Appends to `mono` one sample per whole frame of `interleaved`: the mean of the frame's channel
// samples, in single precision.
MonoBlock append_mono_frames(std::span<const float> interleaved, std::uint16_t channels,
                             std::vector<float>& mono);

// The bar's level for one block: sqrt(mean square) x 14, clamped to 0..1, so speech at an RMS of
// 1/14 or more fills the meter. A block without a whole frame reads 0.
float waveform_level(const MonoBlock& block);

// The payload of "kovi://audio/waveform" for the bar window: {"bars": [six levels, oldest first]}.
inline constexpr std::string_view waveform_event = "kovi://audio/waveform";
inline constexpr std::string_view waveform_window = "kovi_bar";
inline constexpr std::size_t waveform_bar_count = 6;
struct WaveformLevels {
  std::array<float, waveform_bar_count> bars{};  // oldest first
};
nlohmann::json waveform_levels_json(const WaveformLevels& levels);

// The level meter of one push-to-talk capture, run by the audio callback: at most one event per
// 33 ms, each measuring only the block in hand when the interval has passed. Times are readings of
// one monotonic clock.
class WaveformMeter {
 public:
  static constexpr std::chrono::nanoseconds min_interval{33'000'000};

  // `started_at`: when the capture read the device's configuration; the first event comes no
  // earlier than 33 ms after it.
  explicit WaveformMeter(std::chrono::nanoseconds started_at) : last_emission_(started_at) {}

  // The levels to send after this block, or nothing while less than 33 ms have passed since the
  // last event.
  std::optional<WaveformLevels> on_block(const MonoBlock& block, std::chrono::nanoseconds now);

 private:
  std::chrono::nanoseconds last_emission_;
  WaveformLevels history_;  // starts as six zeros
};

}  // namespace nuvra
