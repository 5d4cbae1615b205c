#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/cloud/cloud_types.h"

namespace nuvra {

// The failed side of every cloud outcome, as the pages and the bar read it.
struct CloudFailure {
  CloudError error;
  std::optional<std::uint64_t> retry_id;  // only when the request was parked and may be sent again
  // The user must fix something in the settings (a key, a model) before another try can succeed: the
  // bar offers the Kovi Cloud page instead of a retry.
  bool needs_settings = false;

  friend bool operator==(const CloudFailure&, const CloudFailure&) = default;
};

// One cloud request's outcome: the provider's answer or why there is none.
using CloudOutcome = std::expected<CloudReply, CloudFailure>;

// The failure of cloud work that broke off (it threw: out of memory, a library's exception): a
// provider error without a status, not parked for a retry.
inline CloudFailure broken_off_cloud_failure() {
  return CloudFailure{CloudError::provider_error(), std::nullopt, false};
}

// Whether the error is one only a change in the settings can cure: no_api_key, auth_failed,
// quota_exhausted, malformed.
bool cloud_error_needs_settings(const CloudError& error);

// The outcome as the object the pages receive (CloudActionResult), keys in this order:
//   {"status": "ok", "text", "truncated", "model", "input_tokens", "output_tokens"}
//   {"status": "failed", "code", ["limit_kb"], "retry_id" (number or null), "needs_settings"}
// A provider_error's HTTP status is not part of it.
nlohmann::ordered_json cloud_action_result_json(const CloudOutcome& outcome);
// The same as compact JSON text.
std::string serialize_cloud_action_result(const CloudOutcome& outcome);

}  // namespace nuvra
