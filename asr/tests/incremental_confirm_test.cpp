/*
 * Follows an incremental pass through its stages: planning the window to encode, placing the
 * recogniser's times as sample positions in the recording, comparing candidates with the previous
 * pass, and confirming text. Confirmation works on a state that it updates in place, so the steps
 * of the long confirmation test build on one another and cannot be reordered. Positions are
 * counted in samples at 16 kHz.
 */
#include "asr/incremental_confirm.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace nuvra {
namespace {

constexpr std::uint64_t second = 16'000;

}  // namespace

// gtest finds this printer by argument-dependent lookup in the namespace of ConfirmedSegment. That
// lookup does not see into an unnamed namespace, which is why the one around the tests is closed
// before this function and reopened after it. The bracket pair shows the end as exclusive.
void PrintTo(const ConfirmedSegment& segment, std::ostream* out) {
  *out << '"' << segment.text << "\" [" << segment.start << ", " << segment.end << ')';
}

namespace {

TEST(IncrementalWindow, StartsOneSecondBeforeTheConfirmedPointAndSpansAtMost24Seconds) {
  EXPECT_FALSE(plan_incremental_window(0, 0)) << "nothing recorded";
  // The lead-in starts at 5 - 1 = 4 s, which is also where the recording ends, so the window would
  // be empty.
  EXPECT_FALSE(plan_incremental_window(5 * second, 4 * second)) << "nothing new after the lead-in start";

  auto window = plan_incremental_window(0, 9 * second);
  ASSERT_TRUE(window);
  // The lead-in stops at the start of the recording; one second before position 0 would wrap
  // around in unsigned arithmetic.
  EXPECT_EQ(window->start, 0u);
  EXPECT_EQ(window->end, 9 * second);
  EXPECT_FALSE(window->capped);

  window = plan_incremental_window(10 * second, 50 * second);  // a 40 s unconfirmed tail
  ASSERT_TRUE(window);
  EXPECT_EQ(window->start, 9 * second);
  EXPECT_EQ(window->end, 9 * second + 384'000);
  EXPECT_TRUE(window->capped);
  // The available tail is counted from the window's start, not from the confirmed point: 50 - 9 =
  // 41.0 s, of which 384,000 / 16,000 = 24.0 s are encoded.
  EXPECT_EQ(
      incremental_pass_log_line(3, 812, *window, 50 * second),
      "[kovi:win] incremental pass: 3 candidate segment(s) in 812ms (tail available 41.0s, encoded 24.0s "
      "(capped))");
  EXPECT_EQ(
      incremental_pass_log_line(1, 90, *plan_incremental_window(0, 9 * second), 9 * second),
      "[kovi:win] incremental pass: 1 candidate segment(s) in 90ms (tail available 9.0s, encoded 9.0s)");
}

TEST(IncrementalSegments, PlacesCentisecondTimesAsSamplesAfterTheWindowStart) {
  // One centisecond is 160 samples, so 150 becomes 24,000 and 275 becomes 44,000, each added to
  // the window start. The last start would overflow when multiplied.
  const std::vector<AsrSegment> segments = {
      {" Hello", 0, 150}, {" world", -20, 275}, {" far", std::numeric_limits<std::int64_t>::max(), 0}};
  const std::vector<ConfirmedSegment> placed = segments_to_sample_positions(segments, 1'000);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0], (ConfirmedSegment{" Hello", 1'000, 1'000 + 24'000}));
  EXPECT_EQ(placed[1], (ConfirmedSegment{" world", 1'000, 1'000 + 44'000})) << "negative times count as 0";
  EXPECT_EQ(placed[2].start, std::numeric_limits<std::uint64_t>::max()) << "saturates";

  // Only the end decides, and it must lie beyond the cutoff. The first segment ends exactly at
  // 25,000 and goes; the third ends at 1,000 and goes too, although its start is the largest value
  // there is.
  EXPECT_EQ(retain_segments_after_cutoff(placed, 25'000), (std::vector<ConfirmedSegment>{placed[1]}));
  EXPECT_TRUE(retain_segments_after_cutoff(placed, std::numeric_limits<std::uint64_t>::max()).empty());
}

TEST(IncrementalSegments, AgreeOnTheSameWordsStartingLessThanASecondApart) {
  EXPECT_EQ(join_words("  Hello,\tWORLD  again "), "hello, world again");
  const std::vector<ConfirmedSegment> previous = {{" Hello  World.", 32'000, 60'000}};
  // The starts are 15,999 samples apart, one less than a second. The ends differ as well, which
  // does not count.
  EXPECT_TRUE(segment_agrees({"hello world.", 32'000 + 15'999, 61'000}, previous))
      << "case and spacing aside";
  // The distance holds in both directions, so an earlier start must not wrap around in the
  // unsigned subtraction.
  EXPECT_TRUE(segment_agrees({"Hello World.", 32'000 - 15'999, 61'000}, previous));
  EXPECT_FALSE(segment_agrees({"Hello World.", 32'000 + 16'000, 61'000}, previous));
  // Punctuation stays part of the words compared, so "!" and "." disagree.
  EXPECT_FALSE(segment_agrees({"Hello World!", 32'000, 60'000}, previous));
  EXPECT_FALSE(segment_agrees({"Hello World.", 32'000, 60'000}, {}));
}

TEST(IncrementalConfirm, ConfirmsWhatTwoPassesHeardAlikeButNeverTheLastCandidate) {
  IncrementalPassState state{.session = 7};
  const std::vector<ConfirmedSegment> first = {
      {" One two.", 0, 40'000}, {" Three four.", 40'000, 90'000}, {" Fi", 90'000, 100'000}};
  IncrementalConfirmation outcome = confirm_incremental_candidates(state, first, 100'000);
  EXPECT_TRUE(outcome.confirmed.empty()) << "nothing to agree with yet";
  EXPECT_FALSE(outcome.forced);
  EXPECT_EQ(state.previous_candidates, first);
  EXPECT_EQ(state.confirmed_until, 0u);

  const std::vector<ConfirmedSegment> second_pass = {{" one two.", 2'000, 41'000},
                                                     {" Three for.", 40'000, 90'000},
                                                     {" Five six.", 90'000, 150'000},
                                                     {" Sev", 150'000, 192'000}};
  // 150,000 samples are unconfirmed, still below the 160,000 that would force a confirmation, so
  // agreement decides. The first candidate starts 2,000 samples from its counterpart and passes;
  // "for." against "four." ends the run.
  outcome = confirm_incremental_candidates(state, second_pass, 150'000);
  EXPECT_EQ(outcome.confirmed, " one two.") << "stops at the first disagreement";
  EXPECT_EQ(state.confirmed_text, " one two.");
  // The point moves to the end heard in the newer pass, 41,000, not to the 40,000 of the earlier
  // one.
  EXPECT_EQ(state.confirmed_until, 41'000u);
  // What was not confirmed, the last candidate included, is what the next pass gets compared with.
  EXPECT_EQ(state.previous_candidates,
            (std::vector<ConfirmedSegment>{second_pass[1], second_pass[2], second_pass[3]}));

  // Both candidates agree with the second pass, their starts 1,000 and 500 samples apart. The
  // second is still held back because it is the last, and its words may yet grow.
  const std::vector<ConfirmedSegment> third_pass = {{" Three for.", 41'000, 90'000},
                                                    {" Five six.", 90'500, 130'000}};
  outcome = confirm_incremental_candidates(state, third_pass, 160'000);
  EXPECT_EQ(outcome.confirmed, " Three for.");
  EXPECT_EQ(state.confirmed_text, " one two. Three for.");
  EXPECT_EQ(state.confirmed_until, 90'000u);
  EXPECT_EQ(state.previous_candidates, (std::vector<ConfirmedSegment>{third_pass[1]}));

  const std::vector<ConfirmedSegment> single = {{" Five six.", 90'000, 130'000}};
  outcome = confirm_incremental_candidates(state, single, 170'000);
  EXPECT_TRUE(outcome.confirmed.empty()) << "a single candidate is never confirmed";
  EXPECT_EQ(state.confirmed_until, 90'000u);
  EXPECT_EQ(state.previous_candidates, single);

  const IncrementalPassState before = state;
  outcome = confirm_incremental_candidates(state, {}, 170'000);
  EXPECT_TRUE(outcome.confirmed.empty());
  EXPECT_EQ(state.previous_candidates, before.previous_candidates) << "no candidates leave the state alone";
}

TEST(IncrementalConfirm, ConfirmsWithoutAgreementPastTenUnconfirmedSeconds) {
  IncrementalPassState state{.confirmed_text = "Earlier.", .confirmed_until = 16'000};
  // The state holds no previous candidates, so agreement alone would confirm nothing here.
  const std::vector<ConfirmedSegment> candidates = {
      {" We should leave soon.", 0, 60'000},
      {" We should leave soon.", 60'000, 120'000},
      {" Okay then.", 120'000, 170'000},
      {" And", 170'000, 176'001},
  };
  // 176,001 - 16,000 = 160,001 samples beyond the confirmed point.
  IncrementalConfirmation outcome = confirm_incremental_candidates(state, candidates, 176'001);
  EXPECT_TRUE(outcome.forced);
  EXPECT_EQ(outcome.unconfirmed_samples, 160'001u);
  EXPECT_EQ(outcome.confirmed, " We should leave soon. Okay then.")
      << "a repeated sentence is confirmed once";
  EXPECT_EQ(state.confirmed_text, "Earlier. We should leave soon. Okay then.");
  // The point passes all three segments taken, including the repeated one whose text was dropped.
  EXPECT_EQ(state.confirmed_until, 170'000u);
  EXPECT_EQ(state.previous_candidates, (std::vector<ConfirmedSegment>{candidates[3]}));
  EXPECT_EQ(forced_confirmation_log_line(outcome.unconfirmed_samples),
            "[kovi:win] incremental: 10.0s unconfirmed — confirming without agreement");

  // 176,000 - 16,000 is exactly 160,000, and the limit has to be exceeded, not just reached.
  IncrementalPassState at_the_limit{.confirmed_until = 16'000};
  EXPECT_FALSE(confirm_incremental_candidates(at_the_limit, candidates, 176'000).forced) << "exactly 10 s";
}

}  // namespace
}  // namespace nuvra
