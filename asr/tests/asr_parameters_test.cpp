/*
 * Checks the plain arithmetic around a decode: the encoder context for a sample count, the threads
 * for a mode and processor count, and the text of the timing line. No model is loaded and no state
 * is shared, so each expected value can be worked out by hand.
 */
#include "asr/asr_parameters.h"

#include <gtest/gtest.h>

#include "asr/asr_timing_line.h"

namespace nuvra {
namespace {

TEST(AsrParameters, EncoderContextFollowsTheAudioLengthWithinItsBounds) {
  // The unclamped rows fit 60 units per second of 16 kHz audio: 160,000 samples are 10 s and give
  // 600. Half a second would give 30 and is raised to 256.
  const struct {
    std::size_t samples;
    std::int32_t audio_ctx;
  } cases[] = {
      {0, 256},
      {8'000, 256},
      {160'000, 600},
      {128'000, 481},    // single precision gives 480.00006 before the ceiling
      {480'000, 1'500},  // the formula gives 1,800
      {1'000'000'000, 1'500},
  };
  for (const auto& c : cases) EXPECT_EQ(asr_audio_ctx(c.samples), c.audio_ctx) << c.samples;
}

TEST(AsrParameters, BackgroundDecodesUseHalfTheProcessorsAndAtLeastTwo) {
  EXPECT_EQ(asr_thread_count(TranscribeMode::Foreground, 16), 16);
  EXPECT_EQ(asr_thread_count(TranscribeMode::Background, 16), 8);
  // Halving rounds down, so 7 gives 3; a single processor would give 0 and is raised to 2.
  EXPECT_EQ(asr_thread_count(TranscribeMode::Background, 7), 3);
  EXPECT_EQ(asr_thread_count(TranscribeMode::Background, 6), 3);
  EXPECT_EQ(asr_thread_count(TranscribeMode::Background, 5), 2);
  EXPECT_EQ(asr_thread_count(TranscribeMode::Background, 4), 2);
  EXPECT_EQ(asr_thread_count(TranscribeMode::Background, 1), 2);
  EXPECT_EQ(asr_thread_count(TranscribeMode::Foreground, 4), 4);
}

TEST(AsrTimingLine, PrintsMillisecondsAudioSecondsAndRealTimeFactor) {
  EXPECT_EQ(asr_timing_line(4, 812, 51'200, TranscribeMode::Foreground),
            "[asr-timing] create_state_ms=4 whisper_full_ms=812 total_ms=816 audio_secs=3.20 rtf=0.25 "
            "threads=Foreground");
  // 8,000 samples are 0.50 s, and 35 ms over 500 ms is a factor of 0.07.
  EXPECT_EQ(asr_timing_line(0, 35, 8'000, TranscribeMode::Background),
            "[asr-timing] create_state_ms=0 whisper_full_ms=35 total_ms=35 audio_secs=0.50 rtf=0.07 "
            "threads=Background");
  // Without samples there is no length to divide by, and the factor prints as 0.00.
  EXPECT_EQ(asr_timing_line(1, 2, 0, TranscribeMode::Foreground),
            "[asr-timing] create_state_ms=1 whisper_full_ms=2 total_ms=3 audio_secs=0.00 rtf=0.00 "
            "threads=Foreground");
}

}  // namespace
}  // namespace nuvra
