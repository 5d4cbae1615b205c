/*
 * Turns key edges, ticks and final-pass reports into action lists by handing each event to the
 * handler of the current phase. A press leads from Idle to Recording; the release of a long hold,
 * a double press in hands-free mode or the session limit leads on to Transcribing, and the
 * matching report leads back to Idle. A short tap goes to a waiting phase instead, which a prompt
 * press turns into a hands-free Recording and a late tick ends. Handlers update the phase
 * themselves, so the caller only carries out the returned actions, but it must keep sending ticks
 * for limits and waits to take effect.
 */
#include "core/dictation/push_to_talk.h"

#include <type_traits>

#include "core/time/elapsed_time.h"

namespace nuvra {
namespace {

using Actions = std::vector<PushToTalkAction>;

// The session comes by value because the assignment to the phase destroys the Recording that the
// callers read it from.
Actions stop_and_transcribe(PushToTalkMachine& machine, std::uint64_t session) {
  machine.phase = ptt::Transcribing{session};
  return {ptt::Transcribe{session}, ptt::SetBarState{BarState::Transcribing}};
}

Actions on_idle(PushToTalkMachine& machine, const PushToTalkEvent& event) {
  const auto* key = std::get_if<ptt::Key>(&event);
  if (key == nullptr || key->edge != ptt::KeyEdge::Press) return {};
  // After a wait that lapsed at 1,000, a press at 1,499 is ignored and one at 1,500 starts a
  // session. An ignored press leaves last_stop_ms alone, so it does not prolong the pause.
  if (machine.last_stop_ms && elapsed_ms(key->time_ms, *machine.last_stop_ms) < ptt::refractory_ms) return {};
  return start_ptt_session(machine, false, key->time_ms);
}

Actions on_tick_while_recording(PushToTalkMachine& machine, ptt::Recording& recording, std::uint64_t now) {
  // The limit comes first: a tick that ends the session runs no incremental pass as well.
  if (elapsed_ms(now, recording.started_ms) >= ptt::session_limit_ms) {
    return stop_and_transcribe(machine, recording.session);
  }
  // Spacing counts from the tick that last ran a pass, so late ticks shift the schedule and are
  // not caught up: with a start at 0 and a first pass at 8,100, the next is due from 12,100.
  if (elapsed_ms(now, recording.started_ms) >= ptt::incremental_start_ms &&
      elapsed_ms(now, recording.last_incremental_ms) >= ptt::incremental_spacing_ms) {
    recording.last_incremental_ms = now;
    return {ptt::IncrementalPass{recording.session}};
  }
  return {};
}

Actions on_recording(PushToTalkMachine& machine, ptt::Recording& recording, const PushToTalkEvent& event) {
  if (const auto* tick = std::get_if<ptt::Tick>(&event)) {
    return on_tick_while_recording(machine, recording, tick->time_ms);
  }
  const auto* key = std::get_if<ptt::Key>(&event);
  if (key == nullptr) return {};
  const std::uint64_t now = key->time_ms;
  if (!recording.hands_free) {
    // Further presses during a hold, such as key repeats, change nothing; only the release decides
    // between tap and dictation.
    if (key->edge == ptt::KeyEdge::Press) return {};
    // A hold of 199 ms is discarded as a tap, one of 200 ms is transcribed.
    if (elapsed_ms(now, recording.started_ms) <= ptt::tap_limit_ms) {
      // Copied first, since the assignment to the phase ends the life of `recording`.
      const std::uint64_t session = recording.session;
      machine.phase = ptt::AwaitingSecondTap{now};
      return {ptt::Discard{session}, ptt::SetBarState{BarState::Idle}};
    }
    return stop_and_transcribe(machine, recording.session);
  }
  // Hands-free: releases never end it; any two presses at most 350 ms apart do. A stop press never
  // expires, it is only replaced by the next one.
  if (key->edge == ptt::KeyEdge::Release) return {};
  // Presses at 1,000, 1,400 and 1,700 stop at the third: the first gap of 400 ms only moves the
  // pending press to 1,400, and the second is 300 ms.
  if (recording.pending_press_ms &&
      elapsed_ms(now, *recording.pending_press_ms) <= ptt::hands_free_stop_gap_ms) {
    return stop_and_transcribe(machine, recording.session);
  }
  recording.pending_press_ms = now;
  return {};
}

Actions on_awaiting_second_tap(PushToTalkMachine& machine, const ptt::AwaitingSecondTap& awaiting,
                               const PushToTalkEvent& event) {
  if (const auto* key = std::get_if<ptt::Key>(&event)) {
    if (key->edge == ptt::KeyEdge::Press &&
        elapsed_ms(key->time_ms, awaiting.tap_ms) <= ptt::second_tap_window_ms) {
      return start_ptt_session(machine, true, key->time_ms);
    }
    // A press after the window but before the tick that ends the wait is dropped; it starts no
    // session of either kind. With a tap released at 1,000, a press at 1,350 still goes hands-free
    // and one at 1,351 does not.
    return {};
  }
  if (const auto* tick = std::get_if<ptt::Tick>(&event)) {
    if (elapsed_ms(tick->time_ms, awaiting.tap_ms) > ptt::second_tap_window_ms) {
      machine.phase = ptt::Idle{};
      // The pause counts from the tick that noticed the lapse, not from the tap, so its end
      // depends on when ticks arrive.
      machine.last_stop_ms = tick->time_ms;
      return {ptt::SetBarState{BarState::Idle}};
    }
  }
  return {};
}

Actions on_transcribing(PushToTalkMachine& machine, const ptt::Transcribing& transcribing,
                        const PushToTalkEvent& event) {
  // Keys and ticks are ignored until this session's final pass reports; another session's report is
  // ignored too. Finished leaves last_stop_ms alone: the next press starts at once.
  const auto* finished = std::get_if<ptt::Finished>(&event);
  if (finished == nullptr || finished->session != transcribing.session) return {};
  machine.phase = ptt::Idle{};
  return {ptt::SetBarState{finished->failed ? BarState::Idle : BarState::Done}};
}

}  // namespace

std::vector<PushToTalkAction> step_push_to_talk(PushToTalkMachine& machine, const PushToTalkEvent& event) {
  // The handlers may replace machine.phase; each copies what it needs from the old phase first.
  return std::visit(
      [&](auto& phase) -> Actions {
        using Phase = std::decay_t<decltype(phase)>;
        if constexpr (std::is_same_v<Phase, ptt::Idle>) {
          return on_idle(machine, event);
        } else if constexpr (std::is_same_v<Phase, ptt::Recording>) {
          // Passed by reference, unlike the other phases, because the handler updates the pass
          // time and the pending press in place.
          return on_recording(machine, phase, event);
        } else if constexpr (std::is_same_v<Phase, ptt::AwaitingSecondTap>) {
          return on_awaiting_second_tap(machine, ptt::AwaitingSecondTap{phase}, event);
        } else {
          return on_transcribing(machine, ptt::Transcribing{phase}, event);
        }
      },
      machine.phase);
}

std::vector<PushToTalkAction> start_ptt_session(PushToTalkMachine& machine, bool hands_free,
                                                std::uint64_t time_ms) {
  const std::uint64_t session = machine.next_session_id++;
  // The last pass time begins at the start time, which gives the first pass a defined base. No
  // stop press is pending, so the press that opened a hands-free session does not count towards
  // ending it.
  machine.phase = ptt::Recording{session, time_ms, time_ms, hands_free, std::nullopt};
  return {ptt::OpenMic{session, hands_free},
          ptt::SetBarState{hands_free ? BarState::Locked : BarState::Recording}};
}

bool is_dictation_active(const PushToTalkMachine& machine) {
  return !std::holds_alternative<ptt::Idle>(machine.phase);
}

}  // namespace nuvra
