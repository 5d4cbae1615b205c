#include "app/cloud/cloud_retry_list.h"

#include <algorithm>
#include <iterator>

namespace nuvra {
namespace {

// Whether sending the same request again may succeed: the trouble lay with the network, the
// provider's load or the credential store, not with the request, the key or the account.
bool is_worth_a_retry(const CloudError& error) {
  switch (error.kind) {
    case CloudErrorKind::RateLimited:
    case CloudErrorKind::Timeout:
    case CloudErrorKind::Network:
    case CloudErrorKind::KeyStoreUnavailable: return true;
    case CloudErrorKind::ProviderError: return !error.status || *error.status >= 500;
    default: return false;
  }
}

}  // namespace

CloudFailure CloudRetryList::park_failed_cloud_action(const CloudError& error, const CloudRequest* request,
                                                      CloudProvider provider) {
  if (request == nullptr || !is_worth_a_retry(error)) {
    return CloudFailure{error, std::nullopt, cloud_error_needs_settings(error)};
  }
  const std::uint64_t retry_id = next_retry_id_.fetch_add(1);
  const std::scoped_lock lock(mutex_);
  const std::uint64_t now_ms = clock_.monotonic_ms();
  drop_expired(now_ms);
  if (entries_.size() > cloud_retry_older_entries_kept) {
    entries_.erase(entries_.begin(), entries_.end() - cloud_retry_older_entries_kept);
  }
  std::vector<std::uint64_t> live_ids;
  live_ids.reserve(entries_.size());
  std::ranges::transform(entries_, std::back_inserter(live_ids), &ParkedCloudRequest::retry_id);
  instructions_.keep_only(live_ids);
  entries_.push_back(ParkedCloudRequest{retry_id, *request, now_ms, provider});
  return CloudFailure{error, retry_id, false};
}

std::optional<ParkedCloudRequest> CloudRetryList::take(std::uint64_t retry_id) {
  const std::scoped_lock lock(mutex_);
  drop_expired(clock_.monotonic_ms());
  const auto found = std::ranges::find(entries_, retry_id, &ParkedCloudRequest::retry_id);
  if (found == entries_.end()) return std::nullopt;
  ParkedCloudRequest entry = std::move(*found);
  entries_.erase(found);
  return entry;
}

void CloudRetryList::dismiss(std::uint64_t retry_id) {
  const std::scoped_lock lock(mutex_);
  std::erase_if(entries_, [&](const ParkedCloudRequest& entry) { return entry.retry_id == retry_id; });
  (void)instructions_.take(retry_id);
}

void CloudRetryList::drop_expired(std::uint64_t now_ms) {
  std::erase_if(entries_, [&](const ParkedCloudRequest& entry) {
    return (now_ms - entry.parked_ms) / 1000 >= cloud_retry_lifetime_seconds;
  });
}

}  // namespace nuvra
