#include "app/cloud/cloud_api_keys.h"

#include <fmt/format.h>

#include "core/runtime/fatal.h"
#include "core/runtime/log_line.h"
#include "core/storage/data_folder.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {

std::string_view cloud_key_user_name(CloudProvider provider) {
  switch (provider) {
    case CloudProvider::Anthropic: return "anthropic";
    case CloudProvider::OpenAi: return "openai";
    case CloudProvider::Gemini: return "gemini";
  }
  fatal("a cloud provider has no key name");
}

CredentialAddress cloud_key_address(CloudProvider provider) {
  return {std::string(application_identifier), std::string(cloud_key_user_name(provider))};
}

std::optional<std::string> normalize_api_key(std::string_view key) {
  const std::string_view trimmed = trim_white_space(key);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::string api_key_hint(std::string_view key) {
  constexpr std::size_t shown_characters = 4;
  std::size_t start = key.size();
  std::size_t counted = 0;
  // Walk back over at most four characters: continuation bytes belong to the character before them.
  while (start > 0 && counted < shown_characters) {
    --start;
    if ((static_cast<unsigned char>(key[start]) & 0xC0) != 0x80) ++counted;
  }
  return "\u2026" + std::string(key.substr(start));
}

CloudError key_store_error_kind(CloudProvider provider, std::string_view operation,
                                const CredentialError& error, std::FILE* log) {
  if (error.kind == CredentialError::Kind::NotFound) return CloudError(CloudErrorKind::NoApiKey);
  write_log_line(log, fmt::format("[kovi] cloud key {} for {} failed: {}", operation,
                                  cloud_key_user_name(provider), error.text));
  return CloudError(CloudErrorKind::KeyStoreUnavailable);
}

std::expected<std::string, CloudError> load_cloud_api_key(CredentialStore& credentials,
                                                          CloudProvider provider, std::FILE* log) {
  auto secret = credentials.read_secret(cloud_key_address(provider));
  if (!secret) return std::unexpected(key_store_error_kind(provider, "read", secret.error(), log));
  if (!is_well_formed_utf8(*secret)) {
    write_log_line(log, fmt::format("[kovi] cloud key read for {}: stored value is not valid UTF-8",
                                    cloud_key_user_name(provider)));
    return std::unexpected(CloudError(CloudErrorKind::KeyStoreUnavailable));
  }
  auto key = normalize_api_key(*secret);
  if (!key) return std::unexpected(CloudError(CloudErrorKind::NoApiKey));
  return std::move(*key);
}

}  // namespace nuvra
