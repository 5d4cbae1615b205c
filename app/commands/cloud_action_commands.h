#pragma once

#include <expected>
#include <string>

#include "app/cloud/cloud_requests.h"
#include "app/cloud/cloud_retry_list.h"
#include "app/commands/picked_paths.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/settings.h"

namespace nuvra {

// The hub's cloud commands. The two that send run on the pool and answer a CloudActionResult, never a
// refusal once their arguments are read: a failure is an answer too.

// "prompt", "system" (or null), "attachmentPath" (or null): the connection test with the provider and
// model of the settings. The attachment must be a file one of the core's own dialogs picked in this
// process; any other path fails as unsupported_attachment, before it is opened and before any key is
// read. Work that ends in an exception answers provider_error without a status.
[[nodiscard]] std::expected<std::string, JsonError> run_cloud_action_command(
    const CloudRequestServices& services, const Settings& settings, const PickedPaths& picked_files,
    const JsonNode& arguments);

// "id": sends the parked request again.
[[nodiscard]] std::expected<std::string, JsonError> retry_cloud_action_command(
    const CloudRequestServices& services, const JsonNode& arguments);

// "id": forgets the parked request and its remembered instruction. Null.
[[nodiscard]] std::expected<std::string, JsonError> dismiss_cloud_action_command(CloudRetryList& retries,
                                                                                 const JsonNode& arguments);

// "provider": its default model id as a JSON string, with no key and no network.
[[nodiscard]] std::expected<std::string, JsonError> cloud_default_model_command(const JsonNode& arguments);

}  // namespace nuvra
