#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "app/actions/cards/bar_focus.h"
#include "app/actions/cards/pending_cards.h"
#include "app/dictation/dictation_activity.h"
#include "app/dictation/flowbar_events.h"
#include "app/dictation/own_input_window.h"
#include "app/dictation/typed_commands.h"
#include "core/dictation/push_to_talk.h"
#include "core/runtime/thread_spawn.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/key_source.h"
#include "platform/key_state_poller.h"

namespace nuvra {

class DictationPipeline;

inline constexpr std::string_view flowbar_cloud_quick_entry_toggle_event =
    "kovi://flowbar/cloud_quick_entry_toggle";

// The four actions of the gesture machine that the dictation pipeline carries out. Each returns at
// once (its work runs on threads of its own). Tests hand in recorders.
struct PushToTalkPipelineActions {
  std::function<void(std::uint64_t session, bool hands_free)> open_mic;
  std::function<void(std::uint64_t session)> transcribe;
  std::function<void(std::uint64_t session)> discard;
  std::function<void(std::uint64_t session)> incremental_pass;
};

// The pipeline's entry points (open_mic, transcribe, discard, incremental_pass), bound to `pipeline`,
// which must outlive the driver.
PushToTalkPipelineActions pipeline_actions(DictationPipeline& pipeline);

// Everything the driver reaches, wired once by start-up. The references outlive the driver.
struct PushToTalkDriverServices {
  PushToTalkPipelineActions pipeline;
  KeySource& key_source;      // the keyboard hook's stand-in
  KeyStatePoller& key_state;  // the 15 ms poll's
  Clock& clock;               // milliseconds since start-up: the machine's time base; the threads sleep on it
  const OwnInputWindow& own_input;  // the poll sees no edges while the program's own keys go out
  DictationActivity& activity;      // ptt_pressed_once, last_idle_ms, machine_active (set by the driver)
  FlowbarStateEmitter& bar;         // the bar states
  EventSink& windows;          // the application handle: Escape and the cloud quick-entry toggle to the bar
  const CardOpenFlags& cards;  // with any card open, a press leaves the bar's focusability alone
  BarFocus bar_focus;          // a press makes the bar non-focusable
  TypedCommands& typed_commands;
  // The push-to-talk key's Windows virtual-key code (PushToTalkKey::virtual_key); 0 means Left Ctrl.
  std::uint32_t ptt_virtual_key = 0;
  // The "done" reset thread; nothing waits for it. A start that fails is fatal.
  std::function<void(std::string name, ThreadBody body)> start_detached_thread = spawn_detached_thread;
  std::FILE* log = stderr;
};

// The input side of dictation: the key watch (the keyboard hook's stand-in), the 15 ms key-state poll
// that backs it up and the 100 ms tick feed the one process-wide gesture machine, which
// lives here behind its mutex, and the driver carries out the machine's actions: the pipeline's four
// entry points and the bar states. The hook also passes Escape to the bar and the other keys to the
// typed commands; the poll recognises a double tap of Left Alt (the cloud quick-entry card).
//
// How the program starts it: the dictation engine (app/program/dictation_engine.h) constructs the one
// driver after the pipeline and the typed commands, at the start-up routine's engine step, before the
// routine starts the threads that read the machine (the constructor fills `activity.machine_active`);
// the pipeline's `report_finished` calls handle_ptt_event. The routine runs the three thread bodies:
// ptt_tick_thread as the gesture tick, keyboard_hook_thread and push_to_talk_poller last. The tick and
// the poll loop until the process ends. The hook thread starts the key watch and returns: the watch
// delivers on a thread of its own from then on. The driver must live as long as the process.
//
// Each loop runs one pass per period, and the passes are public so that tests drive them with a fake
// clock: poll_once, tick_once, handle_key.
//
// Locks: the machine's mutex is held for exactly one step and nothing else; the actions run after it
// is released, each taking only its own lock. ptt_key_held changes by atomic swaps only, so a press
// that both the hook and the poll see gives one press and one release.
class PushToTalkDriver {
 public:
  static constexpr std::uint64_t poll_period_ms = 15;
  static constexpr std::uint64_t tick_period_ms = 100;
  // Left Alt released at most this long after its press is a tap.
  static constexpr std::uint64_t alt_tap_limit_ms = 250;
  // Two taps whose releases are at most this far apart toggle the cloud quick-entry card.
  static constexpr std::uint64_t alt_double_tap_window_ms = 400;

  explicit PushToTalkDriver(PushToTalkDriverServices services);
  PushToTalkDriver(const PushToTalkDriver&) = delete;
  PushToTalkDriver& operator=(const PushToTalkDriver&) = delete;

  // Called by the key thread, the poll, the tick and each final pass (Finished).
  void handle_ptt_event(const PushToTalkEvent& event);
  // The hook's key-down of the push-to-talk key (auto-repeats included).
  void on_ptt_key_down();
  // Whether a dictation is active (any phase but Idle), under the machine's mutex.
  bool is_dictation_active() const;

  // Thread bodies.
  void keyboard_hook_thread();
  void push_to_talk_poller();
  void ptt_tick_thread();

  // One pass of each.
  void handle_key(const KeyEvent& event);  // the hook procedure
  void poll_once();
  void tick_once();

  bool ptt_key_held() const { return ptt_key_held_.load(); }
  std::uint32_t ptt_virtual_key() const { return ptt_virtual_key_; }

 private:
  void carry_out(const PushToTalkAction& action);
  void make_bar_non_focusable_unless_card_open();
  void send_key_edge(ptt::KeyEdge edge);
  void poll_left_alt(std::uint64_t now, bool ignoring);
  void poll_ptt_key(bool ignoring);
  void log(std::string_view line) const;

  PushToTalkDriverServices services_;
  const std::uint32_t ptt_virtual_key_;

  mutable std::mutex machine_mutex_;
  PushToTalkMachine machine_;  // guarded by machine_mutex_

  std::atomic<bool> ptt_key_held_{false};
  // The Left Alt double tap.
  std::atomic<std::uint64_t> alt_down_ms_{0};
  std::atomic<bool> alt_other_key_{false};
  std::atomic<std::uint64_t> alt_last_tap_ms_{0};  // 0: no tap pending
  bool hook_alt_down_ = false;                     // Left Alt as the hook saw it last (key thread only)
  // The poll's previous states (poll thread only); both start as up.
  bool poll_alt_was_down_ = false;
  bool poll_ptt_was_down_ = false;
};

}  // namespace nuvra
