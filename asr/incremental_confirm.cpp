/*
 * Decides which stretch of a growing recording to decode next and which of the heard text is
 * settled, without decoding anything itself. A window is planned from the confirmed point, the
 * segments heard are moved to capture positions, and confirm_incremental_candidates compares them
 * with the previous pass's. IncrementalPassState carries the result from pass to pass; its
 * confirmed point never moves back.
 */
#include "asr/incremental_confirm.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/text/case_mapping.h"
#include "core/text/white_space_text.h"
#include "core/text_rules/repeated_sentences.h"

namespace nuvra {
namespace {

// 250 centiseconds give 2.5 x 16,000 = 40,000 samples. The bound is 2 to the 64th, tested first
// because casting a double that does not fit is undefined.
std::uint64_t centiseconds_to_samples(std::int64_t centiseconds) {
  const double samples = static_cast<double>(centiseconds) / 100.0 * 16000.0;
  if (!(samples > 0.0)) return 0;  // negative or NaN
  if (samples >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(samples);
}

// Compares with the room left above `a`, as the sum itself would already have wrapped.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                           : a + b;
}

// Subtracts the smaller from the larger, since an unsigned difference cannot go below zero.
std::uint64_t distance(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

}  // namespace

std::optional<IncrementalWindow> plan_incremental_window(std::uint64_t confirmed_until,
                                                         std::uint64_t available) {
  // With 80,000 confirmed and 500,000 available, the window starts at 64,000 and ends at 64,000 +
  // 384,000 = 448,000, so it is capped. Near the beginning the start stays at 0 instead of
  // wrapping.
  const std::uint64_t start =
      confirmed_until < incremental_lead_in_samples ? 0 : confirmed_until - incremental_lead_in_samples;
  if (start >= available) return std::nullopt;
  const std::uint64_t end = std::min(available, start + incremental_max_window_samples);
  return IncrementalWindow{start, end, end < available};
}

std::vector<ConfirmedSegment> segments_to_sample_positions(std::span<const AsrSegment> segments,
                                                           std::uint64_t base) {
  std::vector<ConfirmedSegment> placed;
  placed.reserve(segments.size());
  for (const AsrSegment& segment : segments) {
    placed.push_back({segment.text, saturating_add(base, centiseconds_to_samples(segment.t0)),
                      saturating_add(base, centiseconds_to_samples(segment.t1))});
  }
  return placed;
}

// A segment ending exactly at the cutoff counts as settled and is dropped; one that only starts
// before it stays whole.
std::vector<ConfirmedSegment> retain_segments_after_cutoff(std::span<const ConfirmedSegment> segments,
                                                           std::uint64_t cutoff) {
  std::vector<ConfirmedSegment> kept;
  for (const ConfirmedSegment& segment : segments)
    if (segment.end > cutoff) kept.push_back(segment);
  return kept;
}

// "  Hello   World " becomes "hello world". Punctuation stays, so "hello." and "hello" do not
// match.
std::string join_words(std::string_view text) {
  std::string joined;
  for (std::string_view word : split_at_white_space(text)) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return lower_case(joined);
}

bool segment_agrees(const ConfirmedSegment& candidate,
                    std::span<const ConfirmedSegment> previous_candidates) {
  const std::string words = join_words(candidate.text);
  for (const ConfirmedSegment& previous : previous_candidates) {
    // Starts 15,999 samples apart still agree, 16,000 do not. Ends are not compared, as they may
    // shift between passes.
    if (distance(previous.start, candidate.start) < incremental_start_tolerance &&
        join_words(previous.text) == words)
      return true;
  }
  return false;
}

IncrementalConfirmation confirm_incremental_candidates(IncrementalPassState& state,
                                                       std::span<const ConfirmedSegment> candidates,
                                                       std::uint64_t available) {
  IncrementalConfirmation outcome;
  // The previous candidates survive a pass that heard nothing, so the next one can still agree
  // with them.
  if (candidates.empty()) return outcome;

  std::uint64_t confirmed_until = state.confirmed_until;
  outcome.unconfirmed_samples = available > confirmed_until ? available - confirmed_until : 0;
  // Exactly 160,000 samples are not yet forced.
  outcome.forced = outcome.unconfirmed_samples > incremental_forced_confirm_samples;

  // The last candidate is never confirmed: its end may still be cut mid-word.
  std::string text;
  // Stops at the first disagreement, even if later candidates agree, so that confirmed text never
  // skips over an unsettled segment. A lone candidate leaves nothing to loop over.
  for (const ConfirmedSegment& candidate : candidates.first(candidates.size() - 1)) {
    if (!outcome.forced && !segment_agrees(candidate, state.previous_candidates)) break;
    text += candidate.text;
    confirmed_until = std::max(confirmed_until, candidate.end);
  }

  if (!text.empty()) {
    // Works on this pass's text alone; a sentence repeating the end of the text confirmed earlier
    // is not compared with it.
    if (outcome.forced) text = drop_repeated_sentences(text);
    state.confirmed_text += text;
    state.confirmed_until = confirmed_until;
    outcome.confirmed = std::move(text);
  }
  // Must follow the update above. If candidates end at 40,000, 72,000 and 100,000 and the first
  // two were just confirmed, only the third is kept for the next comparison.
  state.previous_candidates = retain_segments_after_cutoff(candidates, state.confirmed_until);
  return outcome;
}

std::string incremental_pass_log_line(std::size_t candidates, std::uint64_t elapsed_ms,
                                      const IncrementalWindow& window, std::uint64_t available) {
  // `available` must not be below the window's start, or the unsigned difference wraps; a planned
  // window ensures this for the count it was planned with. Both lengths include the lead-in.
  const float tail = static_cast<float>(available - window.start) / 16000.0f;
  const float encoded = static_cast<float>(window.end - window.start) / 16000.0f;
  return fmt::format(
      "[kovi:win] incremental pass: {} candidate segment(s) in {}ms (tail available {:.1f}s, encoded "
      "{:.1f}s{})",
      candidates, elapsed_ms, tail, encoded, window.capped ? " (capped)" : "");
}

// 179,200 samples print as 11.2s.
std::string forced_confirmation_log_line(std::uint64_t unconfirmed_samples) {
  return fmt::format("[kovi:win] incremental: {:.1f}s unconfirmed — confirming without agreement",
                     static_cast<double>(unconfirmed_samples) / 16000.0);
}

}  // namespace nuvra
