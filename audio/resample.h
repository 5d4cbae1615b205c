#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nuvra {

// The speech engine's rate.
inline constexpr std::uint32_t speech_sample_rate = 16'000;

// Mono samples at `sample_rate` converted to 16 kHz by linear interpolation (positions in double,
// values in single precision). The output has round(n x 16000 / rate) samples, halves away from
// zero; past the last input sample the last value is held. A rate of 0 or 16,000 answers a copy.
std::vector<float> resample_to_16k(std::span<const float> samples, std::uint32_t sample_rate);

}  // namespace nuvra
