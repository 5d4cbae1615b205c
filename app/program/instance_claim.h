#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/instance_lock.h"

namespace nuvra {

// One program per data folder. A second launch brings the running copy's hub to the front and ends;
// a copy that is ending (a quit, or the restart that started this one) answers nobody, and the new
// copy waits for its lock.

// How long a new copy waits for a copy that holds the lock and does not answer: a copy that is ending
// may take up to ten seconds to keep a running recording (program_exit.h).
inline constexpr std::uint64_t instance_claim_wait_ms = 15'000;
// Between two tries of the lock, and of the question to the running copy.
inline constexpr std::uint64_t instance_claim_retry_ms = 250;

struct InstanceClaimServices {
  // Takes the data folder's lock without waiting, and keeps it for the life of the process.
  std::function<std::expected<void, InstanceLockError>()> take_lock;
  // Asks the copy that holds the lock to show its hub: true when it answered that it did.
  std::function<bool()> show_running_copy;
  Clock& clock;
  std::uint64_t wait_ms = instance_claim_wait_ms;
};

struct InstanceClaim {
  enum class Outcome {
    Guarded,          // the lock is this copy's
    Unguarded,        // the lock could not be had for another reason than a running copy (`error`):
                      // this copy starts without it, since the data folder never stops a start
    OtherCopyShown,   // another copy runs and has shown its hub: this one ends
    OtherCopySilent,  // another copy kept the lock for the whole wait without answering: this one ends
  };
  Outcome outcome = Outcome::Unguarded;
  std::string error;
};

// Tries the lock; while another copy holds it, asks that copy to show its hub, and tries both again
// every 250 ms of the clock until the wait has passed.
InstanceClaim claim_instance(const InstanceClaimServices& services);

}  // namespace nuvra
