#pragma once

#include <expected>
#include <string_view>

#include "app/cloud/cloud_types.h"
#include "core/records/settings.h"

namespace nuvra {

// One cloud language-model provider. Implementations keep nothing between calls, so one constant
// instance of each serves every thread at once.
class CloudProviderApi {
 public:
  virtual ~CloudProviderApi() = default;

  // The provider's name in log lines: "anthropic", "openai", "gemini".
  virtual std::string_view provider_id() const = 0;
  // The model used when the user has not named one.
  virtual std::string_view default_model() const = 0;
  virtual ProviderLimits limits() const = 0;
  // One blocking provider call: the limits are checked first (nothing is sent when they fail), then
  // one POST with a new HTTP client, ending within the request's time-out. Never retries; every
  // failure comes back as a CloudError.
  [[nodiscard]] virtual std::expected<CloudReply, CloudError> complete(std::string_view api_key,
                                                                       const CloudRequest& request) const = 0;
};

// The implementation for a stored provider choice, talking to the provider's public address.
const CloudProviderApi& cloud_provider_api(CloudProvider provider);

}  // namespace nuvra
