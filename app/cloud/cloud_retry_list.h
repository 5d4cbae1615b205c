#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "app/cloud/cloud_outcome.h"
#include "app/cloud/cloud_retry_instructions.h"
#include "app/cloud/cloud_types.h"
#include "core/records/settings.h"
#include "platform/clock.h"

namespace nuvra {

// Failed cloud requests that are worth sending again, kept whole for a short while under a retry id
// so that "Try again" repeats exactly what was sent. Ages are counted on the monotonic clock, never
// on the wall clock. Nothing is saved: the list ends with the program.

// A parked request lives this long (whole seconds of age), and at most this many older ones are kept
// beside a newly parked one.
inline constexpr std::uint64_t cloud_retry_lifetime_seconds = 600;
inline constexpr std::size_t cloud_retry_older_entries_kept = 3;

struct ParkedCloudRequest {
  std::uint64_t retry_id = 0;
  CloudRequest request;     // as sent: attachments with their bytes, the resolved model
  std::uint64_t parked_ms;  // the clock's monotonic milliseconds when it was parked
  CloudProvider provider;   // a retry goes here even when the setting has changed since
};

// The program has one. Thread-safe; no lock is held while a request is sent. Lock order: the list's
// lock, then the instructions' (CloudRetryInstructions).
class CloudRetryList {
 public:
  explicit CloudRetryList(const Clock& clock) : clock_(clock) {}
  CloudRetryList(const CloudRetryList&) = delete;
  CloudRetryList& operator=(const CloudRetryList&) = delete;

  // The failure of a request: with a retry id when the request was given and its error is worth a
  // retry (rate_limited, timeout, network, key_store_unavailable, provider_error without a status or
  // with one of 500 and above), and then needs_settings is false; otherwise without, needs_settings
  // telling whether only the settings can cure the error. Parking first drops the entries 600 s or
  // older and then the oldest ones beyond three, and forgets the instructions of every id it dropped.
  CloudFailure park_failed_cloud_action(const CloudError& error, const CloudRequest* request,
                                        CloudProvider provider);

  // Takes the live entry with the id out of the list (after dropping the expired ones); none when it
  // is unknown, expired, already retried or dismissed. The id is dead from then on.
  std::optional<ParkedCloudRequest> take(std::uint64_t retry_id);

  // Removes the id's entry, whatever its age, and its remembered instruction; an unknown id changes
  // nothing.
  void dismiss(std::uint64_t retry_id);

  CloudRetryInstructions& instructions() { return instructions_; }

 private:
  // Under the list's lock.
  void drop_expired(std::uint64_t now_ms);

  const Clock& clock_;
  // Ids begin at 1 and are handed out once; failures that are not parked take none.
  std::atomic<std::uint64_t> next_retry_id_{1};
  std::mutex mutex_;
  std::vector<ParkedCloudRequest> entries_;  // oldest first
  CloudRetryInstructions instructions_;
};

}  // namespace nuvra
