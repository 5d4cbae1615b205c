#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asr/asr_segment.h"

namespace nuvra {

// The pure steps of an incremental pass during a long dictation: which part of the recording to
// decode, and which of the heard segments to confirm. A segment is confirmed when two consecutive
// passes heard it alike; only when more than 10 s lie unconfirmed does a pass confirm without that
// agreement. Positions are samples at 16 kHz from the start of the dictation's capture.

// A recognised segment placed in the capture: start and end in 16 kHz samples.
struct ConfirmedSegment {
  std::string text;
  std::uint64_t start = 0;
  std::uint64_t end = 0;

  friend bool operator==(const ConfirmedSegment&, const ConfirmedSegment&) = default;
};

// What the passes of one dictation have settled so far.
struct IncrementalPassState {
  std::string confirmed_text{};                         // confirmed segments' texts, no separator
  std::vector<ConfirmedSegment> previous_candidates{};  // the last pass's, ending after confirmed_until
  std::uint64_t session = 0;
  std::uint64_t confirmed_until = 0;
};

inline constexpr std::uint64_t incremental_lead_in_samples = 16'000;      // decoded again before the point
inline constexpr std::uint64_t incremental_start_tolerance = 16'000;      // of the agreement test
inline constexpr std::uint64_t incremental_max_window_samples = 384'000;  // 24 s per pass
inline constexpr std::uint64_t incremental_forced_confirm_samples = 160'000;  // 10 s

// The samples one pass decodes: from one second before the confirmed point to at most 24 s later.
struct IncrementalWindow {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool capped = false;  // the 24 s cut off part of what is available
};
// Nothing when no sample after the lead-in start is available yet.
std::optional<IncrementalWindow> plan_incremental_window(std::uint64_t confirmed_until,
                                                         std::uint64_t available);

// Segments (centisecond times) placed at `base`: base + t / 100 x 16,000, computed in double
// precision; negative and NaN times count as 0, too large ones saturate.
std::vector<ConfirmedSegment> segments_to_sample_positions(std::span<const AsrSegment> segments,
                                                           std::uint64_t base);

// The segments ending after `cutoff`, in order.
std::vector<ConfirmedSegment> retain_segments_after_cutoff(std::span<const ConfirmedSegment> segments,
                                                           std::uint64_t cutoff);

// The words (split at Unicode white space) joined by single blanks and lower-cased: the form in
// which two hearings of a segment are compared.
std::string join_words(std::string_view text);

// Whether some previous candidate has the same words and starts less than a second apart.
bool segment_agrees(const ConfirmedSegment& candidate, std::span<const ConfirmedSegment> previous_candidates);

struct IncrementalConfirmation {
  bool forced = false;                    // more than 10 s were unconfirmed
  std::uint64_t unconfirmed_samples = 0;  // from the confirmed point to the end of the capture
  std::string confirmed;                  // the text added to the state; empty when none
};

// Confirms the leading candidates of a pass (all but its last) into `state`, either because the
// previous pass heard them alike or because more than 10 s of `available` samples lie beyond the
// confirmed point; in that forced mode a sentence repeated back to back is confirmed once. The
// state's previous candidates become this pass's candidates that end after the confirmed point.
// With no candidates the state is left alone.
IncrementalConfirmation confirm_incremental_candidates(IncrementalPassState& state,
                                                       std::span<const ConfirmedSegment> candidates,
                                                       std::uint64_t available);

// "[kovi:win] incremental pass: 3 candidate segment(s) in 812ms (tail available 12.5s, encoded
// 12.5s)", with " (capped)" after the encoded length when the window was cut at 24 s.
std::string incremental_pass_log_line(std::size_t candidates, std::uint64_t elapsed_ms,
                                      const IncrementalWindow& window, std::uint64_t available);

// "[kovi:win] incremental: 11.2s unconfirmed — confirming without agreement"
std::string forced_confirmation_log_line(std::uint64_t unconfirmed_samples);

}  // namespace nuvra
