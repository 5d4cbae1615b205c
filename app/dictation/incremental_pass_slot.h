#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "asr/incremental_confirm.h"

namespace nuvra {

// What the incremental passes of the running dictation have confirmed (IncrementalPassState),
// behind its own mutex. Opening the microphone starts a fresh record for the new session; the final
// pass takes it out and leaves nothing. A pass reads it before it decodes and commits after, each
// time under the mutex, never holding it while it decodes; a record that has gone meanwhile, or now
// belongs to another dictation, takes nothing from the pass.
class IncrementalPassSlot {
 public:
  // A fresh record for `session`: nothing confirmed, no candidates.
  void begin(std::uint64_t session) {
    const std::scoped_lock lock(mutex_);
    state_ = IncrementalPassState{.session = session};
  }

  // Moves the record out; the slot is left empty.
  std::optional<IncrementalPassState> take() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(state_, std::nullopt);
  }

  // Runs `change` on the record under the mutex when the record is there and belongs to `session`;
  // answers whether it ran.
  template <class Change>
  bool change_for(std::uint64_t session, Change&& change) {
    const std::scoped_lock lock(mutex_);
    if (!state_ || state_->session != session) return false;
    std::forward<Change>(change)(*state_);
    return true;
  }

 private:
  std::mutex mutex_;
  std::optional<IncrementalPassState> state_;
};

}  // namespace nuvra
