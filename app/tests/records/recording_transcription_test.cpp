/*
 * Checks how a recording's transcript grows from repeated background passes and is completed by a
 * closing pass. The tests script what the decoder hears, hand over silent audio directly, and
 * compare the committed text, the committed point and the pending segments. Decoder times are
 * centiseconds from the start of the decoded window, while the state counts absolute samples at
 * the recording's own rate. A segment is committed when two passes agree on it or when too much
 * audio is uncommitted; until then it stays pending and can be replaced by a later hearing.
 */
#include "app/records/recording_transcription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/dictation/dictation_pipeline_fixture.h"

namespace nuvra {
namespace {

using test::heard;
using test::ScriptedSpeechDecoder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A recording's transcription over a scripted engine; audio is `seconds` of silence at `rate` whose
// first sample has the absolute index `first`.
class RecordingTranscriptionTest : public ::testing::Test {
 protected:
  // Built anew for each call, so it picks up a decoder that a test has replaced; the mutex is the
  // fixture's own, which lets a test hold it against a pass.
  RecordingDecoding decoding() { return {decoder, decode_lock, false}; }
  static CapturedSamples audio(std::uint32_t rate, double seconds, std::uint64_t first = 0) {
    return {std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f), first, rate};
  }
  // Replaces the previous transcription, so a reference from an earlier call is no longer valid.
  // The capture buffer stays empty because the tests pass their audio as an argument.
  RecordingTranscription& at_rate(std::uint32_t rate) {
    transcription = std::make_unique<RecordingTranscription>(std::make_shared<CaptureBuffer>(), rate);
    return *transcription;
  }

  std::shared_ptr<ScriptedSpeechDecoder> decoder = std::make_shared<ScriptedSpeechDecoder>();
  std::mutex decode_lock;
  std::unique_ptr<RecordingTranscription> transcription;
};

TEST_F(RecordingTranscriptionTest, SegmentsArePlacedAtTheRecordingsOwnRate) {
  for (const std::uint32_t rate : {44'100u, 48'000u}) {
    SCOPED_TRACE(rate);
    // A new decoder for each rate, so that the call count and the scripted hearings start from
    // nothing.
    decoder = std::make_shared<ScriptedSpeechDecoder>();
    RecordingTranscription& recording = at_rate(rate);
    // Three seconds were discarded from the buffer, five are committed: the window starts one second
    // before the committed point, so its first centisecond lies at 4 s.
    recording.state.processed_until = 5ull * rate;
    decoder->background_heard.push_back(std::vector{heard(" One.", 100, 300), heard(" Two.", 300, 450)});

    // The audio covers 3 s to 12 s and the window 4 s to 12 s, which is 8 s or 128,000 samples for
    // the decoder. " Two." at 300 to 450 therefore lies at 7 s to 8.5 s of the recording.
    transcribe_recording_samples(decoding(), recording, audio(rate, 9, 3ull * rate), false);

    ASSERT_EQ(decoder->background_calls.size(), 1u);
    EXPECT_EQ(decoder->background_calls[0].samples.size(), 9u * 16'000 - 16'000) << "decoded from 4 s on";
    EXPECT_THAT(recording.state.pending,
                ElementsAre(RecordingSegment{" One.", 5ull * rate, 7ull * rate},
                            RecordingSegment{" Two.", 7ull * rate, 17ull * rate / 2}));
    EXPECT_EQ(recording.state.text, "") << "heard once, with less than 10 s uncommitted";
  }
}

// Agreement ignores letter case, spacing and a small shift of the start. " How are" and " How are
// you?" differ in their words, so the commit stops after the first segment, at 2 s * 16,000 =
// 32,000 samples.
TEST_F(RecordingTranscriptionTest, TwoPassesThatAgreeCommitTheSegment) {
  RecordingTranscription& recording = at_rate(16'000);
  decoder->background_heard.push_back(
      std::vector{heard(" Hello there.", 0, 200), heard(" How are", 200, 350)});
  // The second pass hears the first segment again, starting 0.9 s later, with other letter case and
  // spacing; the second one has grown.
  decoder->background_heard.push_back(std::vector{
      heard(" hello  there.", 90, 200), heard(" How are you?", 200, 400), heard(" Fine", 400, 450)});

  transcribe_recording_samples(decoding(), recording, audio(16'000, 4), false);
  EXPECT_EQ(recording.state.text, "");
  transcribe_recording_samples(decoding(), recording, audio(16'000, 6), false);

  EXPECT_EQ(recording.state.text, " hello  there.") << "the newer hearing, as heard";
  EXPECT_EQ(recording.state.processed_until, 32'000u);
  EXPECT_THAT(recording.state.pending, ElementsAre(RecordingSegment{" How are you?", 32'000, 64'000},
                                                   RecordingSegment{" Fine", 64'000, 72'000}));
  EXPECT_EQ(decoder->background_calls[1].prompt, "") << "the prompt is the text committed before the pass";
}

// With the 0.9 s accepted above, this puts the limit over 0.9 s and no higher than 1 s. " Then" is
// identical in both passes but stays uncommitted too, and the committed point remains at 0.
TEST_F(RecordingTranscriptionTest, SegmentsStartingASecondApartDoNotAgree) {
  RecordingTranscription& recording = at_rate(16'000);
  decoder->background_heard.push_back(std::vector{heard(" Hello.", 0, 200), heard(" Then", 200, 300)});
  decoder->background_heard.push_back(std::vector{heard(" Hello.", 100, 200), heard(" Then", 200, 300)});
  transcribe_recording_samples(decoding(), recording, audio(16'000, 4), false);
  transcribe_recording_samples(decoding(), recording, audio(16'000, 5), false);
  EXPECT_EQ(recording.state.text, "");
  EXPECT_EQ(recording.state.processed_until, 0u);
}

// One pass is enough here: 10.5 s are uncommitted, so no second hearing is needed. The committed
// point moves to the end of "two", 8 s * 48,000 = 384,000 samples, and " Bye" waits because later
// audio may still change it.
TEST_F(RecordingTranscriptionTest, MoreThanTenUncommittedSecondsCommitAllButTheNewestSegment) {
  RecordingTranscription& recording = at_rate(48'000);
  decoder->background_heard.push_back(
      std::vector{heard(" We will meet at noon.", 0, 300), heard(" We will meet at noon.", 300, 600),
                  heard("one", 600, 700), heard("two", 700, 800), heard(" Bye", 800, 900)});

  transcribe_recording_samples(decoding(), recording, audio(48'000, 10.5), false);

  EXPECT_EQ(recording.state.text, " We will meet at noon.onetwo")
      << "the repeated sentence once, the texts joined without separators";
  EXPECT_EQ(recording.state.processed_until, 8u * 48'000);
  EXPECT_THAT(recording.state.pending, ElementsAre(RecordingSegment{" Bye", 8u * 48'000, 9u * 48'000}));
}

TEST_F(RecordingTranscriptionTest, APassWithoutWaitingYieldsToADictationAndChangesNothing) {
  RecordingTranscription& recording = at_rate(16'000);
  decoder->background_heard.push_back(std::vector{heard(" Hello.", 0, 200), heard(" Then", 200, 300)});
  {
    // This thread holds the lock itself, so a pass that waited for it would never return. The 20 s
    // of audio would otherwise be enough to commit by length.
    const std::scoped_lock dictation(decode_lock);
    transcribe_recording_samples(decoding(), recording, audio(16'000, 20), false);
  }
  EXPECT_THAT(decoder->background_calls, IsEmpty());
  EXPECT_EQ(recording.state.text, "");
  EXPECT_THAT(recording.state.pending, IsEmpty());
}

TEST_F(RecordingTranscriptionTest, TheClosingPassDecodesFromOneSecondBeforeTheCommittedPoint) {
  RecordingTranscription& recording = at_rate(48'000);
  recording.state.text = " Hello.";
  recording.state.processed_until = 5u * 48'000;
  decoder->final_heard = std::vector{heard(" Hello.", 0, 100), heard(" World.", 100, 300)};

  // The copy covers 2 s to 8 s and decoding starts at 4 s, leaving 4 s. The offset of 100
  // centiseconds marks the committed point at 5 s. " Hello." is heard again in that overlap but
  // appears once in the answer, which also loses its leading space.
  EXPECT_EQ(close_recording_transcript(decoding(), recording, audio(48'000, 6, 2u * 48'000)),
            "Hello. World.");
  ASSERT_EQ(decoder->final_calls.size(), 1u);
  EXPECT_EQ(decoder->final_calls[0].samples.size(), 4u * 16'000) << "from 2 s into the 6 s copy";
  EXPECT_EQ(decoder->final_calls[0].start_offset, 100);
  EXPECT_EQ(decoder->final_calls[0].prefix, " Hello.");

  // A failed decode answers nothing at all, even though committed text exists.
  decoder->final_heard = std::unexpected(std::string("whisper full: failed"));
  EXPECT_EQ(close_recording_transcript(decoding(), recording, audio(48'000, 6)), std::nullopt);
}

// Without audio the decoder is not asked. Empty text gives no transcript rather than an empty one,
// and committed text comes back as it stands, leading space included.
TEST_F(RecordingTranscriptionTest, AClosingPassWithoutAudioAnswersTheCommittedTextIfAny) {
  RecordingTranscription& recording = at_rate(48'000);
  EXPECT_EQ(close_recording_transcript(decoding(), recording, audio(48'000, 0)), std::nullopt);
  recording.state.text = " Done.";
  EXPECT_EQ(close_recording_transcript(decoding(), recording, audio(48'000, 0)), " Done.");
  EXPECT_THAT(decoder->final_calls, IsEmpty());
}

}  // namespace
}  // namespace nuvra
