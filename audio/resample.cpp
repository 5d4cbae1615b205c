/*
 * Asks the tail conversion for everything from output index 0, so the whole and the partial
 * conversion share one calculation.
 */
#include "audio/resample.h"

#include "audio/resample_tail.h"

namespace nuvra {

std::vector<float> resample_to_16k(std::span<const float> samples, std::uint32_t sample_rate) {
  return resample_to_16k_from(samples, sample_rate, 0);
}

}  // namespace nuvra
