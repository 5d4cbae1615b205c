#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace nuvra {

// What the push-to-talk driver keeps about dictations and the model warm-ups read. The driver sets
// the atomics; `machine_active` is filled once at start-up, before any thread reads it.
struct DictationActivity {
  // Set at the first push-to-talk press and never cleared: from then on a load does not warm its
  // engine, the user is already waiting on it.
  std::atomic<bool> ptt_pressed_once{false};
  // When the gesture machine last returned to Idle (clock milliseconds); 0 before the first dictation.
  std::atomic<std::uint64_t> last_idle_ms{0};
  // Whether the gesture machine exists and is in any phase but Idle; empty while there is no machine.
  std::function<bool()> machine_active;

  bool dictation_running() const { return machine_active && machine_active(); }
};

}  // namespace nuvra
