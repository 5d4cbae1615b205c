#include "app/cloud/cloud_requests.h"

#include <fmt/format.h>

#include <utility>

#include "app/cloud/cloud_api_keys.h"
#include "app/cloud/cloud_attachment_reader.h"
#include "core/runtime/log_line.h"
#include "core/text/white_space_text.h"

namespace nuvra {

CloudOutcome perform_cloud_request(const CloudRequestServices& services, const CloudRequest& request,
                                   CloudProvider provider) {
  auto key = load_cloud_api_key(services.credentials, provider, services.log);
  if (!key) return std::unexpected(services.retries.park_failed_cloud_action(key.error(), nullptr, provider));

  const CloudProviderApi& api = services.providers(provider);
  write_log_line(services.log, fmt::format("[kovi] cloud action -> {} ({} attachment(s))", api.provider_id(),
                                           request.attachments.size()));
  auto reply = api.complete(*key, request);
  if (!reply) {
    return std::unexpected(services.retries.park_failed_cloud_action(reply.error(), &request, provider));
  }
  write_log_line(services.log,
                 fmt::format("[kovi] cloud action ok: {} in / {} out tokens{}", reply->input_tokens,
                             reply->output_tokens, reply->truncated ? ", truncated" : ""));
  return std::move(*reply);
}

CloudRetryOutcome retry_parked_cloud_request(const CloudRequestServices& services, std::uint64_t retry_id) {
  const std::optional<ParkedCloudRequest> parked = services.retries.take(retry_id);
  if (!parked) {
    return {std::unexpected(CloudFailure{CloudError(CloudErrorKind::Malformed), std::nullopt, false}),
            std::nullopt};
  }
  return {perform_cloud_request(services, parked->request, parked->provider), parked->provider};
}

std::string chosen_cloud_model(const Settings& settings, const CloudProviderApi& provider) {
  const std::string_view model = trim_white_space(settings.cloud_model);
  return std::string(model.empty() ? provider.default_model() : model);
}

std::uint64_t attachment_file_limit(const CloudRequestServices& services, CloudProvider provider) {
  return services.providers(provider).limits().max_attachment_bytes;
}

CloudOutcome run_cloud_action_request(const CloudRequestServices& services, const Settings& settings,
                                      std::string prompt, std::optional<std::string> system,
                                      const std::optional<std::string>& attachment_path) {
  const CloudProvider provider = settings.cloud_provider;
  CloudRequest request;
  if (attachment_path) {
    auto attachment =
        read_cloud_attachment(*attachment_path, attachment_file_limit(services, provider), services.log);
    if (!attachment) {
      return std::unexpected(
          services.retries.park_failed_cloud_action(attachment.error(), nullptr, provider));
    }
    request.attachments.push_back(std::move(*attachment));
  }
  request.system = std::move(system).value_or(std::string());
  request.messages.push_back({std::move(prompt), CloudRole::User});
  request.model = chosen_cloud_model(settings, services.providers(provider));
  request.timeout = default_cloud_timeout;
  request.max_tokens = default_cloud_max_tokens;
  return perform_cloud_request(services, request, provider);
}

}  // namespace nuvra
