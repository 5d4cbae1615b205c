#include "audio/resample.h"

#include <cmath>

namespace nuvra {

std::vector<float> resample_to_16k(std::span<const float> samples, std::uint32_t sample_rate) {
  if (sample_rate == speech_sample_rate || sample_rate == 0) return {samples.begin(), samples.end()};
  if (samples.empty()) return {};

  const std::size_t n = samples.size();
  const double ratio = static_cast<double>(speech_sample_rate) / static_cast<double>(sample_rate);
  const auto length = static_cast<std::size_t>(std::round(static_cast<double>(n) * ratio));
  std::vector<float> out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const double position = static_cast<double>(i) / ratio;
    const auto j = static_cast<std::size_t>(std::floor(position));
    const float a = j < n ? samples[j] : 0.0f;
    const float b = j + 1 < n ? samples[j + 1] : a;
    const auto fraction = static_cast<float>(position - static_cast<double>(j));
    out.push_back((b - a) * fraction + a);
  }
  return out;
}

}  // namespace nuvra
