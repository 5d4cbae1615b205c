#include "audio/audio_levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace nuvra {

std::uint16_t effective_channel_count(std::uint16_t channels) { return channels == 0 ? 1 : channels; }

MonoBlock append_mono_frames(std::span<const float> interleaved, std::uint16_t channels,
                             std::vector<float>& mono) {
  channels = effective_channel_count(channels);
  MonoBlock block;
  block.frames = interleaved.size() / channels;
  // No reserve for the block: `mono` is a whole dictation's list, and growing it to the exact new size
  // at every block would copy all of it again each time (quadratic over a 20-minute dictation).
  const float divisor = static_cast<float>(channels);
  for (std::size_t frame = 0; frame < block.frames; ++frame) {
    float sum = 0;
    for (std::size_t channel = 0; channel < channels; ++channel)
      sum += interleaved[frame * channels + channel];
    const float sample = sum / divisor;
    mono.push_back(sample);
    block.sum_of_squares += sample * sample;
  }
  return block;
}

float waveform_level(const MonoBlock& block) {
  if (block.frames == 0) return 0.0f;
  const float rms = std::sqrt(block.sum_of_squares / static_cast<float>(block.frames));
  return std::clamp(rms * 14.0f, 0.0f, 1.0f);
}

nlohmann::json waveform_levels_json(const WaveformLevels& levels) {
  nlohmann::json bars = nlohmann::json::array();
  for (float level : levels.bars) {
    // Widened through its shortest decimal form, so 0.7f goes out as 0.7 and not 0.699999988079071.
    // Read back with from_chars: strtod would follow the process's C locale, which the desktop
    // toolkit sets from the user's, and stop at the '.' where the decimal mark is a comma.
    const std::string shortest = fmt::format("{}", level);
    double widened = 0.0;
    std::from_chars(shortest.data(), shortest.data() + shortest.size(), widened);
    bars.push_back(widened);
  }
  return {{"bars", std::move(bars)}};
}

std::optional<WaveformLevels> WaveformMeter::on_block(const MonoBlock& block, std::chrono::nanoseconds now) {
  if (now - last_emission_ < min_interval) return std::nullopt;
  last_emission_ = now;
  std::shift_left(history_.bars.begin(), history_.bars.end(), 1);
  history_.bars.back() = waveform_level(block);
  return history_;
}

}  // namespace nuvra
