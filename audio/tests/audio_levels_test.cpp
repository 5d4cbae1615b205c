/*
 * Checks how interleaved blocks become mono samples, how a block's energy becomes a bar level, and
 * how the meter paces and writes out those levels. append_mono_frames adds to the caller's list
 * and answers the frame count and sum of squares; waveform_level works from that pair, and
 * WaveformMeter turns it into six-bar events. Time is handed in with each block, so no test has to
 * wait.
 */
#include "audio/audio_levels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <string>
#include <vector>

namespace nuvra {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(MonoMixing, AveragesEachWholeFrameAndIgnoresATrailingPartialOne) {
  std::vector<float> mono = {9.0f};  // earlier samples stay
  const std::vector<float> stereo = {0.5f, -0.25f, 1.0f, 0.0f, 0.75f};
  const MonoBlock block = append_mono_frames(stereo, 2, mono);
  EXPECT_EQ(block.frames, 2u);
  // (0.5 - 0.25) / 2 = 0.125 and (1.0 + 0.0) / 2 = 0.5; the fifth sample has no partner.
  EXPECT_EQ(mono, (std::vector<float>{9.0f, 0.125f, 0.5f}));
  // The sum covers this block's two mono values only, not the 9.0 already in the list.
  EXPECT_FLOAT_EQ(block.sum_of_squares, 0.125f * 0.125f + 0.25f);

  std::vector<float> none;
  EXPECT_EQ(append_mono_frames(std::vector<float>{0.3f, 0.3f}, 3, none).frames, 0u);
  EXPECT_TRUE(none.empty()) << "fewer samples than channels append nothing";

  std::vector<float> zero_channels;
  append_mono_frames(std::vector<float>{0.1f, 0.2f}, 0, zero_channels);
  EXPECT_EQ(zero_channels, (std::vector<float>{0.1f, 0.2f})) << "no channel count reads as mono";
}

// The list holds a whole dictation (up to 20 minutes at the device's rate) and gets one block about
// every 10 ms: each block must not move the whole list again.
TEST(MonoMixing, AppendingBlockAfterBlockMovesTheListOnlyNowAndThen) {
  std::vector<float> mono;
  const std::vector<float> stereo_block(2 * 480, 0.25f);
  int moves = 0;
  const float* storage = nullptr;
  for (int block = 0; block < 2'000; ++block) {
    append_mono_frames(stereo_block, 2, mono);
    // A changed data pointer means the vector reallocated and carried over all it held.
    if (mono.data() != storage) {
      ++moves;
      storage = mono.data();
    }
  }
  EXPECT_EQ(mono.size(), 2'000u * 480u);
  // Doubling from 480 to 960,000 samples takes about 11 steps, and growth by half about 19, so 40
  // leaves room for either.
  EXPECT_LT(moves, 40) << "the list grows geometrically, not by one block at a time";
}

TEST(MonoMixing, LevelIsFourteenTimesTheRmsClampedToOne) {
  std::vector<float> mono;
  const std::vector<float> rms_005(480, 0.05f);
  EXPECT_NEAR(waveform_level(append_mono_frames(rms_005, 1, mono)), 0.7f, 1e-5f);
  // The RMS is 1/14, which lands on the limit itself; the 0.9 below would give 12.6 and is cut to
  // 1.
  const std::vector<float> loud = {1.0f / 14.0f, -1.0f / 14.0f};
  EXPECT_FLOAT_EQ(waveform_level(append_mono_frames(loud, 1, mono)), 1.0f);
  const std::vector<float> clipping = {0.9f, -0.9f};
  EXPECT_EQ(waveform_level(append_mono_frames(clipping, 1, mono)), 1.0f);
  // A block without frames has no mean to take, so the level must be 0 and not the outcome of 0 /
  // 0.
  EXPECT_EQ(waveform_level(MonoBlock{}), 0.0f);
}

TEST(WaveformMeter, SendsAtMostOneEventPer33MillisecondsOfTheBlockInHand) {
  const nanoseconds start = milliseconds(1000);
  WaveformMeter meter(start);
  const MonoBlock quiet{10, 0.0f};
  // The sum of squares of 100 samples at 0.05, which makes the RMS 0.05 and the level 0.7.
  const MonoBlock rms_005{100, 100 * 0.05f * 0.05f};

  EXPECT_FALSE(meter.on_block(rms_005, start + nanoseconds(32'999'999))) << "nothing before 33 ms";
  const auto first = meter.on_block(rms_005, start + nanoseconds(33'000'000));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->bars[0], 0.0f);
  EXPECT_EQ(first->bars[4], 0.0f);
  EXPECT_NEAR(first->bars[5], 0.7f, 1e-6f) << "five zeros and the new level";

  EXPECT_FALSE(meter.on_block(quiet, start + milliseconds(50))) << "the interval restarts at each event";
  // Exactly 33 ms after the event at 33 ms, so the limit itself already counts as due.
  const auto partial = meter.on_block(MonoBlock{0, 0.0f}, start + milliseconds(66));
  ASSERT_TRUE(partial);
  EXPECT_NEAR(partial->bars[4], 0.7f, 1e-6f) << "history moves towards the front, oldest first";
  EXPECT_EQ(partial->bars[5], 0.0f) << "a block without a whole frame reads 0";
}

TEST(WaveformMeter, PayloadHoldsSixBarsOldestFirst) {
  WaveformLevels levels;
  levels.bars = {0.0f, 0.25f, 0.7f, 1.0f, 0.1f, 0.0f};
  // Compared as text: 0.7 must be printed in its short form, not as the widened single-precision
  // value 0.699999988.
  EXPECT_EQ(waveform_levels_json(levels).dump(), R"({"bars":[0.0,0.25,0.7,1.0,0.1,0.0]})");
}

// GTK sets the C locale from the user's environment, and Spanish writes decimals with a comma.
TEST(WaveformMeter, PayloadIsTheSameUnderALocaleWithADecimalComma) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "es_ES.UTF-8"), nullptr) << "scripts/bootstrap generates this locale";
  WaveformLevels levels;
  levels.bars = {0.0f, 0.25f, 0.7f, 1.0f, 0.1f, 0.0f};
  const std::string payload = waveform_levels_json(levels).dump();
  // Put back before the comparison, since the locale belongs to the whole process and later tests
  // would inherit it.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(payload, R"({"bars":[0.0,0.25,0.7,1.0,0.1,0.0]})");
}

}  // namespace
}  // namespace nuvra
