/*
 * Turns key events, key-state polls and clock ticks into steps of one gesture machine and carries
 * out the actions each step returns. The hook and the poll both report through send_key_edge,
 * after an atomic swap of ptt_key_held_ has settled which of them saw the edge first.
 * handle_ptt_event steps the machine under its mutex and runs the actions after releasing it, so
 * an action may itself ask is_dictation_active without a deadlock. The Left Alt double tap
 * bypasses the machine: the hook marks other keys, the poll times the taps, and the toggle goes to
 * the bar as an event.
 */
#include "app/dictation/push_to_talk_driver.h"

#include <fmt/format.h>

#include <utility>
#include <variant>
#include <vector>

#include "app/dictation/dictation_pipeline.h"
#include "app/hooks/window_events.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/runtime/log_line.h"
#include "platform/periodic_loop.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

// Joins several lambdas into one visitor for std::visit. The using line puts their call operators
// into one overload set, so the action's type picks the handler, and an action type that no
// handler accepts fails to compile.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

// Clamps at zero because unsigned subtraction wraps: 990 minus 1000 would come out as a huge span
// and exceed every limit it is compared with.
std::uint64_t elapsed_ms(std::uint64_t later, std::uint64_t earlier) {
  return later > earlier ? later - earlier : 0;
}

}  // namespace

PushToTalkPipelineActions pipeline_actions(DictationPipeline& pipeline) {
  return {
      .open_mic = [&pipeline](std::uint64_t session,
                              bool hands_free) { pipeline.open_mic(session, hands_free); },
      .transcribe = [&pipeline](std::uint64_t session) { pipeline.transcribe(session); },
      .discard = [&pipeline](std::uint64_t session) { pipeline.discard(session); },
      .incremental_pass = [&pipeline](std::uint64_t session) { pipeline.incremental_pass(session); },
  };
}

// services_ is declared before ptt_virtual_key_ and so is initialised first; the key is read from
// the member because the parameter has been moved from by then.
PushToTalkDriver::PushToTalkDriver(PushToTalkDriverServices services)
    : services_(std::move(services)),
      ptt_virtual_key_(services_.ptt_virtual_key != 0 ? services_.ptt_virtual_key
                                                      : virtual_key::LeftControl) {
  // The callback keeps `this` and takes the machine's mutex, so it must not be called after the
  // driver is gone or from inside a step.
  services_.activity.machine_active = [this] { return is_dictation_active(); };
}

bool PushToTalkDriver::is_dictation_active() const {
  const std::scoped_lock lock(machine_mutex_);
  return nuvra::is_dictation_active(machine_);
}

void PushToTalkDriver::handle_ptt_event(const PushToTalkEvent& event) {
  std::vector<PushToTalkAction> actions;
  {
    const std::scoped_lock lock(machine_mutex_);
    const bool was_idle = std::holds_alternative<ptt::Idle>(machine_.phase);
    actions = step_push_to_talk(machine_, event);
    // Only a step from another phase into Idle stamps the time; events that find the machine idle
    // and leave it so do not move it. The store happens under the mutex, so whoever then learns
    // from is_dictation_active that the dictation has ended also finds its stamp.
    if (!was_idle && std::holds_alternative<ptt::Idle>(machine_.phase)) {
      services_.activity.last_idle_ms.store(services_.clock.monotonic_ms());
    }
  }
  // Each action takes only its own lock; the actions of two events may interleave.
  for (const PushToTalkAction& action : actions) carry_out(action);
}

void PushToTalkDriver::carry_out(const PushToTalkAction& action) {
  const PushToTalkPipelineActions& pipeline = services_.pipeline;
  std::visit(Overloaded{
                 [&](const ptt::OpenMic& open) {
                   // Here and below an empty function is skipped, since calling an empty
                   // std::function throws.
                   if (pipeline.open_mic) pipeline.open_mic(open.session, open.hands_free);
                 },
                 [&](const ptt::Transcribe& transcribe) {
                   if (pipeline.transcribe) pipeline.transcribe(transcribe.session);
                 },
                 [&](const ptt::Discard& discard) {
                   if (pipeline.discard) pipeline.discard(discard.session);
                 },
                 [&](const ptt::IncrementalPass& pass) {
                   if (pipeline.incremental_pass) pipeline.incremental_pass(pass.session);
                 },
                 [&](const ptt::SetBarState& bar) {
                   switch (bar.state) {
                     case BarState::Idle:
                     case BarState::Transcribing: services_.bar.emit_flowbar_state(bar.state); break;
                     case BarState::Done: {
                       const std::uint64_t sequence = services_.bar.emit_flowbar_state(BarState::Done);
                       // The reset gets a thread of its own because carry_out runs on the caller's
                       // thread, which may be the key thread, the poll or the tick. The sequence
                       // number tells it which Done it belongs to.
                       services_.start_detached_thread("bar idle reset", [this, sequence] {
                         delayed_idle_reset(services_.bar, services_.clock, sequence);
                       });
                       break;
                     }
                     // The mic-open thread shows these once the capture runs.
                     case BarState::Recording:
                     case BarState::Locked: break;
                   }
                 },
             },
             action);
}

void PushToTalkDriver::make_bar_non_focusable_unless_card_open() {
  // A card that takes typing keeps its caret; otherwise the dictation must land in the user's
  // application, not in the bar.
  if (!services_.cards.any_open()) set_kovi_bar_focusable(services_.bar_focus, false);
}

void PushToTalkDriver::send_key_edge(ptt::KeyEdge edge) {
  // Stamped from the same clock as the ticks, so the machine can compare key times with tick
  // times.
  handle_ptt_event(ptt::Key{.edge = edge, .time_ms = services_.clock.monotonic_ms()});
}

void PushToTalkDriver::on_ptt_key_down() {
  // Stands before the held test, so auto-repeats apply it too, for instance when a card that was
  // open at the first press has closed since.
  make_bar_non_focusable_unless_card_open();
  // An auto-repeat, or the poll saw the press first.
  if (ptt_key_held_.exchange(true)) return;
  services_.activity.ptt_pressed_once.store(true);
  send_key_edge(ptt::KeyEdge::Press);
}

void PushToTalkDriver::handle_key(const KeyEvent& event) {
  services_.typed_commands.observe_key(event);
  // Synthetic keys, the program's own included, are never seen otherwise.
  if (event.injected) return;
  const std::uint32_t key = event.virtual_key;

  // Another key pressed while Left Alt is down spoils its tap. Left Alt's own auto-repeats do not
  // clear the mark: only its first key-down does.
  if (key == virtual_key::LeftAlt) {
    if (event.down && !hook_alt_down_) alt_other_key_.store(false);
    hook_alt_down_ = event.down;
  } else if (event.down) {
    alt_other_key_.store(true);
  }

  // Left Alt has passed the tap bookkeeping above even when it is the push-to-talk key itself. A
  // key-up whose release the poll has already sent finds the flag false and sends nothing. Up or
  // down, this key never reaches typed_commands.handle_key.
  if (key == ptt_virtual_key_) {
    if (event.down) {
      on_ptt_key_down();
    } else if (ptt_key_held_.exchange(false)) {
      send_key_edge(ptt::KeyEdge::Release);
    }
    return;
  }
  if (key == virtual_key::Escape) {
    // Only the key-down ends here; Escape's key-up goes on to the typed commands. The emit runs on
    // a detached thread so that the key thread does not wait for it.
    if (event.down) {
      services_.start_detached_thread(
          "global escape", [this] { services_.windows.emit(bar_window_label, global_escape_event, "null"); });
      return;
    }
  }
  services_.typed_commands.handle_key(event);
}

void PushToTalkDriver::keyboard_hook_thread() {
  if (const auto started = services_.key_source.start([this](const KeyEvent& event) { handle_key(event); });
      !started) {
    // Push-to-talk goes on through the poll alone; Escape, the typed commands and the other-key test
    // of the Left Alt double tap have no input.
    log(fmt::format("[kovi:win] failed to install keyboard hook: {}", started.error()));
  }
}

void PushToTalkDriver::push_to_talk_poller() {
  for (;;) {
    poll_once();
    services_.clock.sleep_ms(poll_period_ms);
  }
}

void PushToTalkDriver::ptt_tick_thread() {
  run_periodic_loop(services_.clock, tick_period_ms, [this](std::uint64_t) { tick_once(); });
}

void PushToTalkDriver::poll_once() {
  const std::uint64_t now = services_.clock.monotonic_ms();
  // The program's own synthetic keys (a Ctrl+V with Left Ctrl as the push-to-talk key) give no edges.
  const bool ignoring = services_.own_input.is_open();
  // Both polls run even while edges are ignored, because each has to keep its previous key state
  // current.
  poll_left_alt(now, ignoring);
  poll_ptt_key(ignoring);
}

void PushToTalkDriver::poll_left_alt(std::uint64_t now, bool ignoring) {
  const bool down = services_.key_state.is_key_down(virtual_key::LeftAlt);
  const bool changed = down != poll_alt_was_down_;
  // Updated before the ignoring test, so a change inside the window is swallowed and not merely
  // postponed: the next pass compares against the new state and sees no edge.
  poll_alt_was_down_ = down;
  if (ignoring || !changed) return;
  if (down) {
    alt_down_ms_.store(now);
    return;
  }
  const std::uint64_t held = elapsed_ms(now, alt_down_ms_.load());
  // The exchange stands first so that each release handled here uses up the other-key mark,
  // however long the hold was. A hold of 250 ms is still a tap, 251 is not. A spoiled or long
  // press also drops the pending tap, so a tap, Alt with another key and a tap do not toggle.
  if (alt_other_key_.exchange(false) || held > alt_tap_limit_ms) {
    alt_last_tap_ms_.store(0);
    return;
  }
  // The window runs from the first tap's release to the second's.
  const std::uint64_t previous_tap = alt_last_tap_ms_.exchange(now);
  // With releases at 1090 and 1400 the gap is 310 and the pair counts. With the second at 1600 the
  // gap is 510, and that tap, already stored, becomes the first of a possible new pair.
  if (previous_tap == 0 || elapsed_ms(now, previous_tap) > alt_double_tap_window_ms) return;
  // Without this a third quick tap would pair with the second and toggle again.
  alt_last_tap_ms_.store(0);
  log("[kovi:win] Kovi Cloud quick entry toggled (double-tap Left Alt)");
  services_.windows.emit(bar_window_label, flowbar_cloud_quick_entry_toggle_event, "null");
}

void PushToTalkDriver::poll_ptt_key(bool ignoring) {
  const bool down = services_.key_state.is_key_down(ptt_virtual_key_);
  const bool changed = down != poll_ptt_was_down_;
  poll_ptt_was_down_ = down;
  if (ignoring || !changed) return;
  if (down) {
    make_bar_non_focusable_unless_card_open();
    // If the hook reported the press at 1000, the poll that finds the key down at 1010 gets true
    // back from the swap and sends nothing.
    if (!ptt_key_held_.exchange(true)) {
      services_.activity.ptt_pressed_once.store(true);
      send_key_edge(ptt::KeyEdge::Press);
    }
  } else if (ptt_key_held_.exchange(false)) {
    send_key_edge(ptt::KeyEdge::Release);
  }
}

void PushToTalkDriver::tick_once() {
  // Actions that the tick brings about run on this thread before the watchdog, so a slow one would
  // delay both the watchdog and the next tick.
  handle_ptt_event(ptt::Tick{.time_ms = services_.clock.monotonic_ms()});
  services_.typed_commands.run_watchdog();
}

void PushToTalkDriver::log(std::string_view line) const { write_log_line(services_.log, line); }

}  // namespace nuvra
