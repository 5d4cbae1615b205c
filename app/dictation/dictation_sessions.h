#pragma once

#include <atomic>
#include <cstdint>

#include "app/dictation/incremental_pass_slot.h"
#include "app/dictation/session_capture_map.h"
#include "asr/asr_engine.h"

namespace nuvra {

// The process-wide bookkeeping of the dictations in flight, shared by the gesture driver's actions
// and the dictation's threads (mic-open, final pass, incremental passes). One per process, created
// with the program's state; each member carries its own lock or is a single atomic value.
struct DictationSessions {
  // The session of the latest microphone opening. A thread of an older dictation compares its own
  // session with it before it resets the bar, so it never clears a newer dictation's state.
  std::atomic<std::uint64_t> current_session_id{0};
  // Cleared when a microphone opens, set at release: a background decode in flight stops, so that
  // the final pass gets the decode lock at once.
  AsrAbortFlag incremental_abort{false};
  // True while an incremental pass runs: at most one at a time.
  std::atomic<bool> incremental_pass_running{false};
  SessionCaptureMap captures;
  IncrementalPassSlot incremental;
};

}  // namespace nuvra
