/*
 * Checks the full conversion to 16 kHz by its values, its length and the rates it passes through
 * unchanged. The inputs are chosen so that the expected output can be worked out by hand or read
 * straight from the input.
 */
#include "audio/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nuvra {
namespace {

// A slow sine whose neighbouring values differ by up to 0.01, far more than the tolerance of 1e-6
// used below.
std::vector<float> ramp(std::size_t n) {
  std::vector<float> samples(n);
  for (std::size_t i = 0; i < n; ++i) samples[i] = std::sin(static_cast<float>(i) * 0.01f);
  return samples;
}

TEST(Resample, FromFortyEightKilohertzTakesEveryThirdSample) {
  const std::vector<float> input = ramp(48'000);
  const std::vector<float> output = resample_to_16k(input, 48'000);
  ASSERT_EQ(output.size(), 16'000u);
  // Dividing i by the rounded ratio 1/3 can miss 3i by a hair and mix in a trace of the neighbour,
  // hence the tolerance.
  for (std::size_t i = 0; i < output.size(); ++i) ASSERT_NEAR(output[i], input[3 * i], 1e-6f) << i;
}

TEST(Resample, FromEightKilohertzInterpolatesAndHoldsTheLastSample) {
  const std::vector<float> input = {0.0f, 1.0f, -1.0f, 0.5f};
  // The outputs sit at 0, 0.5, 1 and so on: 2.5 gives (-1 + 0.5) / 2 = -0.25, and 3.5 holds the
  // last 0.5.
  EXPECT_EQ(resample_to_16k(input, 8'000),
            (std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f, -1.0f, -0.25f, 0.5f, 0.5f}));
}

TEST(Resample, RoundsTheLengthToTheNearestWholeSample) {
  const std::vector<float> three = {0.25f, 0.5f, 0.75f};
  const std::vector<float> output = resample_to_16k(three, 44'100);
  ASSERT_EQ(output.size(), 1u) << "3 x 0.3628 is nearest to 1";
  EXPECT_EQ(output[0], 0.25f);
  EXPECT_EQ(resample_to_16k(ramp(441), 44'100).size(), 160u);
  EXPECT_EQ(resample_to_16k(ramp(5), 32'000).size(), 3u) << "2.5 rounds away from zero";
  EXPECT_EQ(resample_to_16k(ramp(44'100), 44'100).size(), 16'000u);
}

TEST(Resample, LeavesSixteenKilohertzAndUnknownRatesAlone) {
  const std::vector<float> input = ramp(7);
  EXPECT_EQ(resample_to_16k(input, 16'000), input);
  EXPECT_EQ(resample_to_16k(input, 0), input);
  EXPECT_TRUE(resample_to_16k({}, 48'000).empty());
}

}  // namespace
}  // namespace nuvra
