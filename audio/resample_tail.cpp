/*
 * Computes each 16 kHz sample from its own output index alone, so a conversion can begin anywhere
 * and still give the values a full run gives. The length function fixes where the output ends, and
 * the loop runs from the requested index up to there.
 */
#include "audio/resample_tail.h"

#include <cmath>

#include "audio/resample.h"

namespace nuvra {

namespace {

// Rate 0 has to be caught here, before rate_ratio would divide by it.
bool kept_as_is(std::uint32_t sample_rate) { return sample_rate == speech_sample_rate || sample_rate == 0; }

double rate_ratio(std::uint32_t sample_rate) {
  return static_cast<double>(speech_sample_rate) / static_cast<double>(sample_rate);
}

}  // namespace

std::size_t resampled_16k_length(std::size_t count, std::uint32_t sample_rate) {
  if (kept_as_is(sample_rate)) return count;
  return static_cast<std::size_t>(std::round(static_cast<double>(count) * rate_ratio(sample_rate)));
}

std::vector<float> resample_to_16k_from(std::span<const float> samples, std::uint32_t sample_rate,
                                        std::size_t first) {
  const std::size_t length = resampled_16k_length(samples.size(), sample_rate);
  // Checked first because the unsigned length - first below would wrap, and the copy's start would
  // pass the end.
  if (first >= length) return {};
  if (kept_as_is(sample_rate)) return {samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end()};

  // Linear interpolation between the two neighbouring input samples of each output position.
  const std::size_t n = samples.size();
  const double ratio = rate_ratio(sample_rate);
  std::vector<float> out;
  out.reserve(length - first);
  for (std::size_t i = first; i < length; ++i) {
    // Worked out afresh from i, not summed step by step, so rounding does not depend on where the
    // loop began.
    const double position = static_cast<double>(i) / ratio;
    const auto j = static_cast<std::size_t>(std::floor(position));
    const float a = j < n ? samples[j] : 0.0f;
    // Four samples at 8,000 Hz: output 7 sits at 3.5, sample 3 has no right neighbour, so b = a
    // holds it.
    const float b = j + 1 < n ? samples[j + 1] : a;
    const auto fraction = static_cast<float>(position - static_cast<double>(j));
    out.push_back((b - a) * fraction + a);
  }
  return out;
}

}  // namespace nuvra
