/*
 * Holds the partial conversion against the full one: for each rate, input length and starting
 * index, the tail must match the same stretch of the whole output in its bits. The input is a
 * computed sine, so a failure can be repeated. Starting indexes at and past the end are tested
 * separately.
 */
#include "audio/resample_tail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/resample.h"

namespace nuvra {
namespace {

std::vector<float> tail_test_signal(std::size_t n) {
  std::vector<float> samples(n);
  for (std::size_t i = 0; i < n; ++i) samples[i] = std::sin(static_cast<float>(i) * 0.37f) * 0.5f;
  return samples;
}

// Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as different here.
bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

struct TailCase {
  std::uint32_t rate;
  std::size_t input;
  std::size_t first;
};

TEST(ResampleTail, AnswersTheWholeConversionsLastSamplesBitForBit) {
  // The 8,000 Hz case starts on the last of its 2,002 outputs, at position 1,000.5, where no right
  // neighbour exists.
  const TailCase cases[] = {
      {48'000, 480'000, 0},
      {48'000, 480'000, 144'001},
      {44'100, 441'017, 100'003},
      {22'050, 9'001, 4'000},
      {8'000, 1'001, 2'001},
      {32'000, 5, 2},
      {16'000, 1'000, 900},
      {0, 10, 3},
      {96'000, 96'000 * 3 + 7, 47'999},
      {44'100, 3, 0},
  };
  for (const TailCase& c : cases) {
    const std::vector<float> input = tail_test_signal(c.input);
    const std::vector<float> whole = resample_to_16k(input, c.rate);
    EXPECT_EQ(resampled_16k_length(c.input, c.rate), whole.size()) << c.rate << " " << c.input;
    // `first` must not exceed the whole length in any case, or this range would be invalid.
    const std::vector<float> expected(whole.begin() + static_cast<std::ptrdiff_t>(c.first), whole.end());
    EXPECT_TRUE(same_bits(resample_to_16k_from(input, c.rate, c.first), expected))
        << c.rate << " " << c.input << " from " << c.first;
  }
}

TEST(ResampleTail, IsEmptyFromTheEndOn) {
  const std::vector<float> input = tail_test_signal(4'800);
  // 4,800 / 3 = 1,600 outputs, so index 1,600 is the first one past the end.
  EXPECT_TRUE(resample_to_16k_from(input, 48'000, 1'600).empty());
  EXPECT_TRUE(resample_to_16k_from(input, 48'000, 999'999).empty());
  EXPECT_TRUE(resample_to_16k_from(input, 16'000, 4'800).empty());
  EXPECT_TRUE(resample_to_16k_from({}, 48'000, 0).empty());
}

}  // namespace
}  // namespace nuvra
