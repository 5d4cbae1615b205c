#pragma once

#include <cstdio>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/cloud/cloud_types.h"
#include "core/records/settings.h"
#include "platform/credential_store.h"

namespace nuvra {

// The user's own API key of each cloud provider, one secret of the credential store per provider
// under the application identifier, named "anthropic", "openai" or "gemini" (the credential
// "<name>.com.nuvra.nuvra"). The keys never enter a store file and are read afresh for every
// request; nothing here keeps them in memory. A key is never written to a log line and leaves for
// the pages only as its hint.

// "anthropic", "openai", "gemini".
std::string_view cloud_key_user_name(CloudProvider provider);
CredentialAddress cloud_key_address(CloudProvider provider);

// The key trimmed of Unicode white space at both ends; none when nothing is left.
std::optional<std::string> normalize_api_key(std::string_view key);

// "…" and the key's last four characters (Unicode scalar values), or the whole key when it is
// shorter: the only form in which a stored key is ever shown.
std::string api_key_hint(std::string_view key);

// What a failed credential-store request means for a key. `operation` is "read", "write" or
// "delete". No secret at the address is no_api_key, silently; anything else is key_store_unavailable,
// after the line "[kovi] cloud key {operation} for {user} failed: {the store's own text}".
CloudError key_store_error_kind(CloudProvider provider, std::string_view operation,
                                const CredentialError& error, std::FILE* log);

// The stored key, trimmed. no_api_key when none is stored or it is only white space;
// key_store_unavailable when the store fails, or holds a value that is not UTF-8 text (logged as
// "[kovi] cloud key read for {user}: stored value is not valid UTF-8").
[[nodiscard]] std::expected<std::string, CloudError> load_cloud_api_key(CredentialStore& credentials,
                                                                        CloudProvider provider,
                                                                        std::FILE* log = stderr);

}  // namespace nuvra
