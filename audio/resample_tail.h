#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nuvra {

// The last part of a conversion to 16 kHz, for a pass that decodes only the end of a long dictation:
// converting all of it would cost time in proportion to the whole recording.

// How many samples resample_to_16k answers for `count` samples at `sample_rate`.
std::size_t resampled_16k_length(std::size_t count, std::uint32_t sample_rate);

// resample_to_16k(samples, sample_rate) from output index `first` on, computed without the samples
// before it: the same values bit for bit, empty when `first` lies at or past the end.
std::vector<float> resample_to_16k_from(std::span<const float> samples, std::uint32_t sample_rate,
                                        std::size_t first);

}  // namespace nuvra
