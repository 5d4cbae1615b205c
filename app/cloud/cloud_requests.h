#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/cloud/cloud_outcome.h"
#include "app/cloud/cloud_provider_api.h"
#include "app/cloud/cloud_retry_list.h"
#include "app/cloud/cloud_types.h"
#include "core/records/settings.h"
#include "platform/credential_store.h"

namespace nuvra {

// The one road by which the program sends a request to a cloud language model: the hub's connection
// test, the bar's quick entry and the spoken cloud instruction all go through perform_cloud_request.
// Every function here blocks for the whole exchange and runs on a pool thread, never on the main
// thread; no lock is held while a provider is called.

// The provider implementation of a stored choice: cloud_provider_api in the program, clients aimed at
// loopback stand-ins in tests.
using CloudProviderTable = std::function<const CloudProviderApi&(CloudProvider)>;

struct CloudRequestServices {
  CredentialStore& credentials;
  CloudRetryList& retries;
  CloudProviderTable providers = cloud_provider_api;
  std::FILE* log = stderr;
};

// Sends the request with the provider's stored key. A key that cannot be loaded fails at once, and the
// request is dropped; a provider's failure goes to the retry list, which parks it when a retry may
// help. Logs "[kovi] cloud action -> {provider id} ({n} attachment(s))" before the call and
// "[kovi] cloud action ok: {in} in / {out} out tokens[, truncated]" after an answer.
[[nodiscard]] CloudOutcome perform_cloud_request(const CloudRequestServices& services,
                                                 const CloudRequest& request, CloudProvider provider);

// A parked request sent again: its outcome, and the provider it went to (none when nothing was sent).
struct CloudRetryOutcome {
  CloudOutcome outcome;
  std::optional<CloudProvider> provider;
};

// Sends a parked request again, to the provider and with the model it was first sent with; its key is
// read anew. An id that is not parked (unknown, expired, retried or dismissed) fails with malformed,
// without a retry id and without needs_settings.
[[nodiscard]] CloudRetryOutcome retry_parked_cloud_request(const CloudRequestServices& services,
                                                           std::uint64_t retry_id);

// The largest picked file that can go to the provider as one attachment: read_cloud_attachment's
// limit for it.
std::uint64_t attachment_file_limit(const CloudRequestServices& services, CloudProvider provider);

// The model a request goes to: the cloud_model setting trimmed, or the provider's default when that
// leaves nothing.
std::string chosen_cloud_model(const Settings& settings, const CloudProviderApi& provider);

// The hub's connection test: one user message of `prompt` exactly as given, the system text (none
// when absent), the attachment read from `attachment_path` when given (an unreadable or unusable
// file fails with unsupported_attachment before any key is read), the provider and model of the
// settings, 180 s and 8192 tokens.
[[nodiscard]] CloudOutcome run_cloud_action_request(const CloudRequestServices& services,
                                                    const Settings& settings, std::string prompt,
                                                    std::optional<std::string> system,
                                                    const std::optional<std::string>& attachment_path);

}  // namespace nuvra
