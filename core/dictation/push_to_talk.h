#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "core/dictation/bar_state.h"

namespace nuvra {

// The push-to-talk gesture machine: hold to talk, a short tap that is thrown away, a double tap that
// starts a hands-free dictation, two quick presses that end it, and the 20-minute limit. It is pure:
// every time comes in the event (unsigned milliseconds on one monotonic clock of the caller's), and
// the answer is the list of things to do, in order. It holds no lock; its owner serialises the steps.
//
// Every difference of two times saturates at 0, so a time earlier than the stored one counts as no
// time at all (a release stamped before its press is a tap).

namespace ptt {

inline constexpr std::uint64_t tap_limit_ms = 199;  // a release at most this long after the press is a tap
inline constexpr std::uint64_t second_tap_window_ms = 350;    // a press this soon after a tap goes hands-free
inline constexpr std::uint64_t hands_free_stop_gap_ms = 350;  // two presses this close end hands-free
inline constexpr std::uint64_t refractory_ms = 500;  // presses this soon after a lapsed wait are ignored
inline constexpr std::uint64_t incremental_start_ms = 8'000;    // no incremental pass before this age
inline constexpr std::uint64_t incremental_spacing_ms = 4'000;  // nor closer together than this
inline constexpr std::uint64_t session_limit_ms = 1'200'000;    // 20 minutes, then the session is stopped

// Phases.
struct Idle {
  friend bool operator==(const Idle&, const Idle&) = default;
};
struct Recording {
  std::uint64_t session = 0;
  std::uint64_t started_ms = 0;  // the press that started it (the second press of a double tap)
  std::uint64_t last_incremental_ms = 0;
  bool hands_free = false;
  std::optional<std::uint64_t> pending_press_ms;  // hands-free only: the first of two stop presses
  friend bool operator==(const Recording&, const Recording&) = default;
};
struct AwaitingSecondTap {
  std::uint64_t tap_ms = 0;  // the tap's release
  friend bool operator==(const AwaitingSecondTap&, const AwaitingSecondTap&) = default;
};
struct Transcribing {
  std::uint64_t session = 0;
  friend bool operator==(const Transcribing&, const Transcribing&) = default;
};

// Events.
enum class KeyEdge { Press, Release };
struct Key {
  KeyEdge edge = KeyEdge::Press;
  std::uint64_t time_ms = 0;
  friend bool operator==(const Key&, const Key&) = default;
};
// The final pass of `session` is over; `failed` when it dropped the utterance without a result.
struct Finished {
  std::uint64_t session = 0;
  bool failed = false;
  friend bool operator==(const Finished&, const Finished&) = default;
};
struct Tick {
  std::uint64_t time_ms = 0;
  friend bool operator==(const Tick&, const Tick&) = default;
};

// Actions.
struct OpenMic {
  std::uint64_t session = 0;
  bool hands_free = false;
  friend bool operator==(const OpenMic&, const OpenMic&) = default;
};
// Stop recording and run the final pass.
struct Transcribe {
  std::uint64_t session = 0;
  friend bool operator==(const Transcribe&, const Transcribe&) = default;
};
// Stop the capture and throw its samples away.
struct Discard {
  std::uint64_t session = 0;
  friend bool operator==(const Discard&, const Discard&) = default;
};
struct SetBarState {
  BarState state = BarState::Idle;
  friend bool operator==(const SetBarState&, const SetBarState&) = default;
};
// Transcribe what has been recorded so far.
struct IncrementalPass {
  std::uint64_t session = 0;
  friend bool operator==(const IncrementalPass&, const IncrementalPass&) = default;
};

}  // namespace ptt

using PushToTalkPhase = std::variant<ptt::Idle, ptt::Recording, ptt::AwaitingSecondTap, ptt::Transcribing>;
using PushToTalkEvent = std::variant<ptt::Key, ptt::Finished, ptt::Tick>;
using PushToTalkAction =
    std::variant<ptt::OpenMic, ptt::Transcribe, ptt::Discard, ptt::SetBarState, ptt::IncrementalPass>;

struct PushToTalkMachine {
  PushToTalkPhase phase = ptt::Idle{};
  // Set when a second-tap wait lapses; a press less than 500 ms later is ignored.
  std::optional<std::uint64_t> last_stop_ms;
  // Identifiers start at 1 and are never reused; every started session takes one, taps included.
  std::uint64_t next_session_id = 1;
  friend bool operator==(const PushToTalkMachine&, const PushToTalkMachine&) = default;
};

// Applies one event and answers the actions it calls for, in order (often none). Never fails.
std::vector<PushToTalkAction> step_push_to_talk(PushToTalkMachine& machine, const PushToTalkEvent& event);

// Starts the next session at `time_ms`: OpenMic, then the bar state "recording" (hold) or "locked"
// (hands-free).
std::vector<PushToTalkAction> start_ptt_session(PushToTalkMachine& machine, bool hands_free,
                                                std::uint64_t time_ms);

// A dictation is active in every phase but Idle; a second-tap wait counts as active.
bool is_dictation_active(const PushToTalkMachine& machine);

}  // namespace nuvra
