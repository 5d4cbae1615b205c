#pragma once

#include <cstdio>
#include <expected>
#include <string>

#include "app/commands/command_rejection.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "platform/credential_store.h"

namespace nuvra {

// The hub's commands on the cloud providers' keys ("provider": "anthropic", "open_ai", "gemini").
// Each answers CloudKeyStatus {"has_key", "hint"}: whether a key is stored and, when one is, its hint
// ("…" and its last four characters), the only form in which a key reaches a page. A refusal is the
// standalone JSON object of the cloud error.

// The stored key's status; a store that fails answers {"has_key": false, "hint": null}.
[[nodiscard]] std::expected<std::string, JsonError> cloud_key_status_command(CredentialStore& credentials,
                                                                             const JsonNode& arguments,
                                                                             std::FILE* log);

// "key": stores it trimmed of white space. Nothing left after trimming refuses with no_api_key and
// leaves a stored key as it was; a store that fails refuses with key_store_unavailable.
[[nodiscard]] std::expected<CommandAnswer, JsonError> set_cloud_key_command(CredentialStore& credentials,
                                                                            const JsonNode& arguments,
                                                                            std::FILE* log);

// Removes the key; one that was not stored is removed all the same. A store that fails refuses with
// key_store_unavailable.
[[nodiscard]] std::expected<CommandAnswer, JsonError> delete_cloud_key_command(CredentialStore& credentials,
                                                                               const JsonNode& arguments,
                                                                               std::FILE* log);

}  // namespace nuvra
