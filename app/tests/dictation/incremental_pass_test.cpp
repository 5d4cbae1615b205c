/*
 * Exercises the passes that decode a dictation in the background while it is still being spoken,
 * so that the release has less left to do. A test opens a session, adds seconds of speech, queues
 * what the scripted decoder will hear and runs a pass on its own thread. A pass compares its
 * segments with the candidates the previous one left in the session's record and moves the
 * confirmed point forward. Segment times are hundredths of a second from the start of the decoded
 * window, while the record counts samples from the start of the capture, 16,000 a second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/dictation/dictation_pipeline.h"
#include "app/tests/dictation/dictation_pipeline_fixture.h"

namespace nuvra {
namespace {

using test::heard;
using test::PipelineHarness;

using Segments = std::vector<AsrSegment>;

class IncrementalPassTest : public test::VoiceActionTest {};

// Searches everything logged so far, so a negative check covers the earlier passes of the test
// too.
bool logged(const PipelineHarness& harness, std::string_view line) {
  return harness.log_text().find(line) != std::string::npos;
}

// A missing record fails the test but still yields an empty one, so the caller's field checks can
// run and report.
IncrementalPassState incremental_record(PipelineHarness& harness) {
  std::optional<IncrementalPassState> state = harness.sessions.incremental.take();
  EXPECT_TRUE(state);
  return state.value_or(IncrementalPassState{});
}

// Two passes confirm what both heard alike, the next one decodes from a second before that, and the
// release decodes only the rest, with the confirmed text in front.
TEST_F(IncrementalPassTest, PassesConfirmWhatTwoOfThemHeardAlikeAndTheReleaseDecodesTheRest) {
  PipelineHarness harness;
  auto& decoder = *harness.decoder;
  harness.open(1);
  harness.speak(8.0);
  decoder.background_heard.push_back(
      Segments{heard("Alpha.", 0, 300), heard(" Bravo.", 300, 600), heard(" Charlie.", 600, 800)});
  harness.pipeline.incremental_pass_thread(1);
  EXPECT_TRUE(logged(
      harness,
      "[kovi:win] incremental pass: 3 candidate segment(s) in 0ms (tail available 8.0s, encoded 8.0s)\n"));
  EXPECT_FALSE(logged(harness, "CONFIRMED")) << "a first pass has nothing to agree with";

  // Letter case and spacing aside, the first two are heard alike; the third is not.
  harness.speak(2.0);
  // Agreement is judged on text, not times: "Alpha." ended at 300 and "alpha. " ends at 310, yet
  // they match. The newer wording is what gets confirmed, 7 + 7 = 14 characters with both spaces
  // kept.
  decoder.background_heard.push_back(Segments{heard("alpha. ", 0, 310), heard(" Bravo.", 310, 600),
                                              heard(" Charlie ran.", 600, 900), heard(" Delta.", 900, 1000)});
  harness.pipeline.incremental_pass_thread(1);
  EXPECT_TRUE(logged(harness, "[kovi:win] incremental CONFIRMED: (14 chars)\n")) << harness.log_text();
  EXPECT_FALSE(logged(harness, "without agreement"));

  harness.speak(4.0);
  // This window starts at 5 s, so 100 to 400 means 6 to 9 s of the capture and 400 to 700 means 9
  // to 12 s. Both segments match the candidates left by the second pass, which moves the confirmed
  // point to 12 s.
  decoder.background_heard.push_back(
      Segments{heard(" Charlie ran.", 100, 400), heard(" Delta.", 400, 700), heard(" Echo", 700, 900)});
  harness.pipeline.incremental_pass_thread(1);

  ASSERT_EQ(decoder.background_calls.size(), 3u);
  // 8 s at 16,000 samples a second.
  EXPECT_EQ(decoder.background_calls[0].samples.size(), 128'000u);
  EXPECT_EQ(decoder.background_calls[1].samples.front(), 0.0f);
  // The harness gives each sample its own index as value, so the first value tells where the
  // window starts: 5 s × 16,000 = 80,000.
  EXPECT_EQ(decoder.background_calls[2].samples.front(), 80'000.0f) << "a second before the confirmed 6 s";
  // 14 s spoken less the 5 s skipped leaves 9 s, or 144,000 samples.
  EXPECT_EQ(decoder.background_calls[2].samples.size(), 144'000u);
  // The prompt is the text confirmed before this pass, so Charlie and Delta are not in it yet.
  EXPECT_EQ(decoder.background_calls[2].prompt, "alpha.  Bravo.");
  EXPECT_FALSE(harness.sessions.incremental_pass_running.load());

  // The window starts at 11 s. Delta ends at 80, before the confirmed point at 100, and is dropped
  // as already written; Echo straddles that point, ending at 300, and is kept whole.
  decoder.final_heard = Segments{heard(" Delta.", 0, 80), heard(" Echo, foxtrot.", 80, 300)};
  harness.release(1);
  ASSERT_EQ(decoder.final_calls.size(), 1u);
  EXPECT_EQ(decoder.final_calls[0].samples.front(), 176'000.0f) << "a second before the confirmed 12 s";
  EXPECT_EQ(decoder.final_calls[0].samples.size(), 48'000u);
  EXPECT_EQ(decoder.final_calls[0].prefix, "alpha.  Bravo. Charlie ran. Delta.");
  // The confirmed point as seen from the window's start: 12 s less 11 s, in hundredths.
  EXPECT_EQ(decoder.final_calls[0].start_offset, 100);
  EXPECT_EQ(harness.clipboard_writes(),
            (std::vector<std::string>{"alpha.  Bravo. Charlie ran. Delta. Echo, foxtrot."}));
}

TEST_F(IncrementalPassTest, MoreThanTenUnconfirmedSecondsConfirmWithoutAgreementAndOnce) {
  PipelineHarness harness;
  harness.open(1);
  harness.speak(12.0);
  // A first pass has no candidates to compare with, so the 12 unconfirmed seconds alone force the
  // commit. The last segment is held back, as it may still be growing.
  harness.decoder->background_heard.push_back(Segments{heard("We ship it on Monday.", 0, 400),
                                                       heard(" We ship it on Monday.", 400, 800),
                                                       heard(" Then", 800, 1200)});
  harness.pipeline.incremental_pass_thread(1);
  EXPECT_TRUE(
      logged(harness, "[kovi:win] incremental: 12.0s unconfirmed \u2014 confirming without agreement\n"));
  const IncrementalPassState state = incremental_record(harness);
  // The sentence was heard twice in a row but is kept once. The confirmed point still moves past
  // the repeat, to 8 s × 16,000 = 128,000, so it is not decoded again.
  EXPECT_EQ(state.confirmed_text, "We ship it on Monday.");
  EXPECT_EQ(state.confirmed_until, 128'000u);
  EXPECT_EQ(state.previous_candidates, (std::vector<ConfirmedSegment>{{" Then", 128'000, 192'000}}));
}

TEST_F(IncrementalPassTest, AWindowIsCutAtTwentyFourSeconds) {
  PipelineHarness harness;
  harness.open(1);
  harness.speak(40.0);
  harness.decoder->background_heard.push_back(Segments{heard("Long.", 0, 2400)});
  harness.pipeline.incremental_pass_thread(1);
  ASSERT_EQ(harness.decoder->background_calls.size(), 1u);
  // 24 s × 16,000 samples; the other 16 s are left out of this pass.
  EXPECT_EQ(harness.decoder->background_calls[0].samples.size(), 384'000u);
  EXPECT_TRUE(logged(harness, "(tail available 40.0s, encoded 24.0s (capped))\n")) << harness.log_text();
}

// What a pass leaves when it cannot or must not commit: the record as it was, and the running flag
// down again for the next pass.
TEST_F(IncrementalPassTest, APassThatCannotCommitChangesNothing) {
  struct Case {
    std::string name;
    std::function<void(PipelineHarness&)> during_decode;
    test::ScriptedDecodeResult result;
    std::string log;
  };
  const Segments three = {heard("One.", 0, 100), heard(" Two.", 100, 200), heard(" Three.", 200, 300)};
  const Case cases[] = {
      {"aborted at release", [](PipelineHarness& h) { h.sessions.incremental_abort = true; }, three,
       "[kovi:win] incremental pass aborted at key release after 0ms"},
      {"decode failed", nullptr, std::unexpected(std::string("whisper full: out of memory")),
       "[kovi:win] incremental transcribe error: whisper full: out of memory"},
      {"a newer dictation opened", [](PipelineHarness& h) { h.sessions.incremental.begin(2); }, three, ""},
  };
  for (const Case& c : cases) {
    PipelineHarness harness;
    harness.open(1);
    harness.speak(9.0);
    // These candidates agree with the first two segments decoded below, so a pass that went on to
    // commit would confirm them. That makes the missing CONFIRMED line meaningful.
    harness.sessions.incremental.change_for(1, [](IncrementalPassState& state) {
      state.previous_candidates = {{"One.", 0, 16'000}, {" Two.", 16'000, 32'000}};
    });
    harness.decoder->background_heard.push_back(c.result);
    // The change strikes in the middle of the decode, after the pass has started and before it
    // could commit, so the session has to be checked again afterwards.
    if (c.during_decode) harness.decoder->during_background = [&] { c.during_decode(harness); };
    harness.pipeline.incremental_pass_thread(1);

    EXPECT_TRUE(logged(harness, c.log)) << c.name << "\n" << harness.log_text();
    EXPECT_FALSE(logged(harness, "CONFIRMED")) << c.name;
    EXPECT_FALSE(harness.sessions.incremental_pass_running.load()) << c.name;
    const IncrementalPassState state = incremental_record(harness);
    EXPECT_TRUE(state.confirmed_text.empty()) << c.name;
    // Opening session 2 starts an empty record. The late pass of session 1 must not put its
    // candidates there, or the new dictation would be compared with words from the old one.
    EXPECT_EQ(state.previous_candidates.size(), c.name == "a newer dictation opened" ? 0u : 2u) << c.name;
  }
}

TEST_F(IncrementalPassTest, APassThatPanicsLetsTheNextOneRun) {
  PipelineHarness harness;
  harness.open(1);
  harness.speak(9.0);
  harness.decoder->panic = true;
  // The exception leaves the pass, so the flag has to come down during unwinding; left up, it
  // would make every later pass skip itself.
  EXPECT_THROW(harness.pipeline.incremental_pass_thread(1), std::runtime_error);
  EXPECT_FALSE(harness.sessions.incremental_pass_running.load());
}

TEST_F(IncrementalPassTest, OnePassAtATime) {
  PipelineHarness harness;
  harness.open(1);
  harness.speak(9.0);
  // Raised by hand to play a pass still decoding on another thread.
  harness.sessions.incremental_pass_running = true;
  harness.pipeline.incremental_pass_thread(1);
  EXPECT_TRUE(logged(harness, "[kovi:win] incremental pass skipped \u2014 previous still decoding\n"));
  EXPECT_TRUE(harness.decoder->background_calls.empty());
  EXPECT_TRUE(harness.sessions.incremental_pass_running.load()) << "the running pass clears it";
}

TEST_F(IncrementalPassTest, WithoutACaptureOrAnEngineThereIsNothingToDecode) {
  PipelineHarness harness;
  harness.open(1);
  harness.speak(9.0);
  harness.pipeline.incremental_pass_thread(2);  // no capture for that session
  harness.engine_loaded = false;
  harness.pipeline.incremental_pass_thread(1);
  EXPECT_TRUE(harness.decoder->background_calls.empty());
  EXPECT_FALSE(harness.sessions.incremental_pass_running.load());
  EXPECT_EQ(harness.log_text(), "");
}

TEST_F(IncrementalPassTest, TheGestureDriverStartsEachPassOnAThreadOfItsOwn) {
  PipelineHarness harness;
  harness.open(1);
  harness.speak(9.0);
  harness.decoder->background_heard.push_back(Segments{heard("One.", 0, 100)});
  // Unlike incremental_pass_thread, this call returns before any decoding; the harness holds the
  // body until run_threads.
  harness.pipeline.incremental_pass(1);
  EXPECT_TRUE(harness.decoder->background_calls.empty());
  harness.run_threads();
  EXPECT_EQ(harness.decoder->background_calls.size(), 1u);
}

}  // namespace
}  // namespace nuvra
