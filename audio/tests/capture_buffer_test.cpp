/*
 * Checks the bounded store of captured samples. Pushing past its maximum drops the oldest samples
 * and counts them, so the dropped count is also the absolute position of the first sample held.
 * Draining answers a copy with that count and the rate, and discarding moves the start forward in
 * the same count. The test samples are numbered from 0, so a value tells its own absolute
 * position.
 */
#include "audio/capture_buffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace nuvra {
namespace {

std::vector<float> counting(std::size_t n, float first = 0.0f) {
  std::vector<float> samples(n);
  // Small whole numbers are exact in a float, so the tests can compare with plain equality.
  std::iota(samples.begin(), samples.end(), first);
  return samples;
}

TEST(CaptureBuffer, KeepsTheNewestSamplesAndCountsTheDroppedOnes) {
  const SharedCaptureBuffer buffer = new_capture_buffer(16'000, 8);
  EXPECT_FALSE(capture_buffer_overflowed(*buffer));
  push_captured_samples(*buffer, counting(10));
  const CapturedSamples copy = drain_captured_samples(*buffer);
  // Ten samples meet room for eight: 0 and 1 go, 2 to 9 stay.
  EXPECT_EQ(copy.samples, counting(8, 2.0f));
  EXPECT_EQ(copy.dropped, 2u);
  EXPECT_EQ(copy.sample_rate, 16'000u);
  EXPECT_TRUE(capture_buffer_overflowed(*buffer));
  EXPECT_EQ(drain_captured_samples(*buffer).samples.size(), 8u) << "copying leaves the buffer as it was";

  const SharedCaptureBuffer no_room = new_capture_buffer(16'000, 0);
  push_captured_samples(*no_room, counting(5));
  EXPECT_TRUE(drain_captured_samples(*no_room).samples.empty());
  EXPECT_EQ(drain_captured_samples(*no_room).dropped, 5u);
}

TEST(CaptureBuffer, DiscardsUpToTheMarginBeforeAPosition) {
  const SharedCaptureBuffer buffer = new_capture_buffer(16'000, 50);
  push_captured_samples(*buffer, counting(150));  // dropped 100, 50 held: absolute 100..149

  // The cut at 5 - 10 lies below zero; in unsigned arithmetic it would wrap to a huge position and
  // empty the buffer.
  discard_captured_before(*buffer, 5, 10);
  EXPECT_EQ(drain_captured_samples(*buffer).dropped, 100u) << "a margin past the start does nothing";
  // The cut at 110 - 10 = 100 is where the held samples begin already.
  discard_captured_before(*buffer, 110, 10);
  EXPECT_EQ(drain_captured_samples(*buffer).dropped, 100u) << "already dropped";

  // The cut falls at 130 - 10 = 120, so 20 of the 50 held samples go and number 120 comes first.
  discard_captured_before(*buffer, 130, 10);
  CapturedSamples copy = drain_captured_samples(*buffer);
  EXPECT_EQ(copy.dropped, 120u);
  EXPECT_EQ(copy.samples.size(), 30u);
  EXPECT_EQ(copy.samples.front(), 120.0f);

  discard_captured_before(*buffer, 1'000, 0);
  copy = drain_captured_samples(*buffer);
  // The count stops at the 150 samples ever pushed, although the position asked for was 1,000.
  EXPECT_EQ(copy.dropped, 150u) << "never more than what is held";
  EXPECT_TRUE(copy.samples.empty());
}

TEST(CaptureBuffer, AClosedBufferIgnoresPushesAndReadsEmpty) {
  CaptureBuffer buffer;
  push_captured_samples(buffer, counting(4));
  discard_captured_before(buffer, 10, 0);
  const CapturedSamples copy = drain_captured_samples(buffer);
  EXPECT_TRUE(copy.samples.empty());
  EXPECT_EQ(copy.dropped, 0u);
  EXPECT_EQ(copy.sample_rate, 0u);
  EXPECT_FALSE(capture_buffer_overflowed(buffer));
}

TEST(CaptureBuffer, OpeningStartsAfreshWithRoomForThreeMinutes) {
  // Ten samples into room for four leave drops and an overflow behind, so the opening has
  // something to clear.
  const SharedCaptureBuffer buffer = new_capture_buffer(8'000, 4);
  push_captured_samples(*buffer, counting(10));
  open_capture_buffer(*buffer, 48'000);
  const CapturedSamples copy = drain_captured_samples(*buffer);
  EXPECT_TRUE(copy.samples.empty());
  EXPECT_EQ(copy.dropped, 0u);
  EXPECT_EQ(copy.sample_rate, 48'000u);
  EXPECT_FALSE(capture_buffer_overflowed(*buffer));

  // 48,000 samples x 180 seconds.
  EXPECT_EQ(capture_buffer_maximum(48'000), 8'640'000u);
  EXPECT_EQ(capture_buffer_maximum(44'100), 7'938'000u);
  EXPECT_EQ(capture_buffer_maximum(0), 0u);
}

}  // namespace
}  // namespace nuvra
