#include "app/program/instance_claim.h"

#include <algorithm>
#include <utility>

namespace nuvra {

InstanceClaim claim_instance(const InstanceClaimServices& services) {
  const std::uint64_t start_ms = services.clock.monotonic_ms();
  for (;;) {
    std::expected<void, InstanceLockError> taken = services.take_lock();
    if (taken) return {InstanceClaim::Outcome::Guarded, {}};
    if (taken.error().kind != InstanceLockError::Kind::Busy)
      return {InstanceClaim::Outcome::Unguarded, std::move(taken.error().text)};
    if (services.show_running_copy && services.show_running_copy())
      return {InstanceClaim::Outcome::OtherCopyShown, {}};
    const std::uint64_t now_ms = services.clock.monotonic_ms();
    const std::uint64_t waited_ms = now_ms > start_ms ? now_ms - start_ms : 0;
    if (waited_ms >= services.wait_ms) return {InstanceClaim::Outcome::OtherCopySilent, {}};
    services.clock.sleep_ms(std::min(instance_claim_retry_ms, services.wait_ms - waited_ms));
  }
}

}  // namespace nuvra
