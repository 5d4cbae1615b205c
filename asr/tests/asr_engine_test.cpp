/*
 * Runs the recogniser against a real, small model and checks what each entry point hands back:
 * loading, the plain and background transcriptions, the final text and the warm-up. The decoding
 * tests share the engine of tiny_engine, while the loading and copying tests load their own.
 * Results carry either a value or an error text, so a test asserts success before it reads the
 * value. The last two tests decode nothing and only inspect the parameter structs meant for
 * whisper.
 */
#include "asr/asr_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asr/whisper_parameters.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// Its decoder stops at once, so the engine's own parameters (no token limit, temperature fallback)
// decode quickly.
constexpr const char* tiny_model = NUVRA_TEST_MODELS_DIR "/tiny-whisper-quiet.bin";

// The static local is built by the first caller and reused by later ones, so the model is read
// once per process. A failed load throws because gtest's fatal assertions need a function
// returning void. The static then stays unset, and the next caller tries the load again.
const AsrEngine& tiny_engine() {
  static const AsrEngine engine = [] {
    auto loaded = load_asr_engine(tiny_model);
    if (!loaded) throw std::runtime_error(loaded.error());
    return *loaded;
  }();
  return engine;
}

TEST(AsrEngine, LoadingFailsWithTheReasonForABadPathOrFile) {
  // The bytes 0xff and 0xfe occur nowhere in UTF-8. This refusal has its own message, without the
  // prefix that the other load failures share.
  EXPECT_EQ(load_asr_engine("/tmp/\xff\xfe.bin").error(), "model path is not valid UTF-8");
  EXPECT_THAT(load_asr_engine("/nonexistent/ggml-base.bin").error(),
              StartsWith("failed to load whisper model: "));
  // The length of 12 keeps the NUL and the "b.bin" after it in the string; built from the bare
  // literal, the path would end at "/tmp/a".
  EXPECT_THAT(load_asr_engine(std::string("/tmp/a\0b.bin", 12)).error(),
              StartsWith("failed to load whisper model: "));

  const nuvra::test::TemporaryFolder folder;
  const auto not_a_model = folder / "ggml-small.bin";
  nuvra::test::write_bytes(not_a_model, "this is not a model");
  const auto loaded = load_asr_engine(not_a_model.string());
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.error(), StartsWith("failed to load whisper model: "));
  // The message must be longer than its prefix, so some reason follows it, but the wording of that
  // reason is left open.
  EXPECT_GT(loaded.error().size(), std::string("failed to load whisper model: ").size());
}

TEST(AsrEngine, ATranscriptionWritesOnlyItsTimingLine) {
  const std::vector<float> silence(16'000, 0.0f);
  // Fetched before the capture starts, so anything a first load writes to stderr stays out of the
  // log compared below.
  const AsrEngine& engine = tiny_engine();
  ::testing::internal::CaptureStderr();
  const auto segments = transcribe_samples(engine, silence, false, "", TranscribeMode::Foreground);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(segments) << segments.error();
  // MatchesRegex has to match the whole capture, so one extra line fails the test. The durations
  // vary between runs, but 16,000 samples at 16 kHz are exactly 1.00 second.
  EXPECT_THAT(log,
              MatchesRegex("\\[asr-timing\\] create_state_ms=[0-9]+ whisper_full_ms=[0-9]+ total_ms=[0-9]+ "
                           "audio_secs=1\\.00 rtf=[0-9]+\\.[0-9][0-9] threads=Foreground\n"));
  // An empty list passes too: silence need not give a segment.
  for (const AsrSegment& segment : *segments) EXPECT_LE(segment.t0, segment.t1);
}

TEST(AsrEngine, ThePromptMustNotHoldANulCharacter) {
  const std::vector<float> silence(16'000, 0.0f);
  // Whisper takes the prompt as a plain char pointer, which would end at the NUL and lose the "b".
  // The call has to report an error instead of decoding with half a prompt.
  const auto segments =
      transcribe_samples(tiny_engine(), silence, false, std::string("a\0b", 3), TranscribeMode::Foreground);
  ASSERT_FALSE(segments);
  EXPECT_THAT(segments.error(), StartsWith("whisper full: "));
}

TEST(AsrEngine, TheFinalTextIsThePrefixAndTheSegmentsAfterTheOffsetFiltered) {
  const std::vector<float> silence(16'000, 0.0f);
  // No segment ends after this offset: only the prefix is left, and the filter still runs over it.
  const auto text = transcribe_to_text(tiny_engine(), silence, false, " Let's meet at noon. Thank you. ",
                                       std::numeric_limits<std::int64_t>::max());
  ASSERT_TRUE(text) << text.error();
  // The last two words match "thank you" once stripped and lower-cased, and four words stand
  // before them, so the phrase goes along with the outer spaces.
  EXPECT_EQ(*text, "Let's meet at noon.");

  const auto spanish =
      transcribe_to_text(tiny_engine(), silence, true, "", std::numeric_limits<std::int64_t>::max());
  ASSERT_TRUE(spanish) << spanish.error();
  EXPECT_EQ(*spanish, "");
}

TEST(AsrEngine, BackgroundPassesAnswerNothingForShortAudioOrWhenAborted) {
  AsrAbortFlag abort{false};
  ::testing::internal::CaptureStderr();
  // 7,999 samples are one short of the half second that the last case below passes in.
  const auto short_audio =
      transcribe_segments_background(tiny_engine(), std::vector<float>(7'999), false, "", abort);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing is decoded";
  ASSERT_TRUE(short_audio);
  // The result has two layers: the outer one tells failure from success, the inner one says
  // whether there is an answer at all.
  EXPECT_FALSE(*short_audio);

  // Two seconds are long enough to decode, so only the raised flag can account for the missing
  // answer.
  abort = true;
  const auto aborted =
      transcribe_segments_background(tiny_engine(), std::vector<float>(32'000), false, "", abort);
  ASSERT_TRUE(aborted) << "an abort is no failure";
  EXPECT_FALSE(*aborted);

  abort = false;
  const auto heard =
      transcribe_segments_background(tiny_engine(), std::vector<float>(8'000), false, "earlier", abort);
  ASSERT_TRUE(heard) << heard.error();
  // No answer and a list are both accepted here, but a list that is returned must hold at least
  // one segment.
  if (*heard) {
    EXPECT_FALSE((*heard)->empty());
  }
}

TEST(AsrEngine, WarmsUpOnHalfASecondOfSilence) {
  const auto warmed = warm_up_asr(tiny_engine());
  EXPECT_TRUE(warmed) << warmed.error();
}

TEST(AsrEngine, CopiesShareTheModelBeyondTheOriginal) {
  std::optional<AsrEngine> copy;
  {
    // The loaded engine is destroyed at the end of this scope, so the decode below works only if
    // the copy keeps the model alive by itself.
    auto loaded = load_asr_engine(tiny_model);
    ASSERT_TRUE(loaded) << loaded.error();
    copy = *loaded;
  }
  const auto segments =
      transcribe_samples(*copy, std::vector<float>(16'000), false, "", TranscribeMode::Background);
  EXPECT_TRUE(segments) << segments.error();
}

TEST(AsrParameters, TheModelAsksForTheGpuWithoutFlashAttentionOrTokenAlignment) {
  // The library's own default turns flash attention on.
  const whisper_context_params params = asr_context_params();
  EXPECT_TRUE(params.use_gpu);
  EXPECT_FALSE(params.flash_attn);
  EXPECT_EQ(params.gpu_device, 0);
  EXPECT_FALSE(params.dtw_token_timestamps);
  EXPECT_EQ(params.dtw_aheads_preset, WHISPER_AHEADS_NONE);
  EXPECT_EQ(params.dtw_n_top, -1);
  EXPECT_EQ(params.dtw_aheads.n_heads, 0u);
  EXPECT_EQ(params.dtw_aheads.heads, nullptr);
  EXPECT_EQ(params.dtw_mem_size, 134'217'728u);
}

TEST(AsrParameters, DecodingUsesTheFixedGreedySettingsAndTheAudiosContext) {
  AsrAbortFlag abort{false};
  const char* prompt = "earlier text";
  const whisper_full_params es = asr_full_params(160'000, true, prompt, 6, &abort);
  EXPECT_EQ(es.strategy, WHISPER_SAMPLING_GREEDY);
  EXPECT_EQ(es.greedy.best_of, 1);
  EXPECT_EQ(es.n_threads, 6);
  EXPECT_EQ(es.audio_ctx, 600);
  EXPECT_STREQ(es.language, "es");
  // EXPECT_EQ on two char pointers compares addresses: the parameters keep the caller's pointer,
  // so the prompt must outlive the decode.
  EXPECT_EQ(es.initial_prompt, prompt);
  EXPECT_FALSE(es.translate);
  EXPECT_FALSE(es.print_special || es.print_progress || es.print_realtime || es.print_timestamps);
  EXPECT_TRUE(es.suppress_blank);
  EXPECT_FLOAT_EQ(es.logprob_thold, -10.0f);
  // The library's greedy defaults stay.
  EXPECT_TRUE(es.no_context);
  EXPECT_FALSE(es.single_segment);
  EXPECT_FALSE(es.detect_language);
  EXPECT_FLOAT_EQ(es.temperature, 0.0f);
  EXPECT_FLOAT_EQ(es.temperature_inc, 0.2f);
  EXPECT_FALSE(es.vad);
  ASSERT_NE(es.abort_callback, nullptr);
  // Calling the callback by hand before and after the flag changes shows that it reads the live
  // flag, not a value taken when the parameters were built.
  EXPECT_FALSE(es.abort_callback(es.abort_callback_user_data));
  abort = true;
  EXPECT_TRUE(es.abort_callback(es.abort_callback_user_data));

  const whisper_full_params en = asr_full_params(8'000, false, nullptr, 2, nullptr);
  EXPECT_STREQ(en.language, "en");
  EXPECT_EQ(en.audio_ctx, 256);
  EXPECT_EQ(en.initial_prompt, nullptr);
  EXPECT_EQ(en.abort_callback, nullptr);
}

}  // namespace
}  // namespace nuvra
