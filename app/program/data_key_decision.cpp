#include "app/program/data_key_decision.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/crypto/bytes.h"
#include "core/runtime/log_line.h"
#include "core/storage/data_folder.h"
#include "core/storage/store_inventory.h"
#include "core/storage/write_failure.h"
#include "core/stores/store_status.h"
#include "core/text/base64.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

constexpr std::string_view data_key_credential_user = "local-data-key";

constexpr std::array<std::string_view, 6> notice_texts = {
    "encryption key missing (existing data may depend on it)",
    "couldn't determine if encrypted data exists",
    "stored key is malformed",
    "couldn't persist a new key",
    "temporarily unavailable",
    "unreachable at startup",
};

// The key a stored value spells: white space around it is allowed, the rest must be the one base64
// text of exactly 32 bytes.
std::optional<DataKey> parse_stored_key(std::string_view secret) {
  const std::optional<Bytes> bytes = decode_base64(trim_white_space(secret));
  if (!bytes || bytes->size() != DataKey::size) return std::nullopt;
  DataKey::Bytes key{};
  std::ranges::copy(*bytes, key.begin());
  return DataKey(key);
}

class Decision {
 public:
  Decision(CredentialStore& credentials, const std::filesystem::path& data_folder, RandomSource& random,
           std::FILE* log)
      : credentials_(credentials), data_folder_(data_folder), random_(random), log_(log) {}

  std::expected<DataKey, DataKeyNotice> run() {
    const CredentialAddress address = data_key_credential_address();
    auto secret = credentials_.read_secret(address);
    if (secret) {
      std::optional<DataKey> key = parse_stored_key(*secret);
      if (!key) return refuse(DataKeyNotice::Malformed);
      return std::move(*key);
    }
    switch (secret.error().kind) {
      case CredentialError::Kind::NotFound: return first_key(address);
      case CredentialError::Kind::Unreachable: return refuse(DataKeyNotice::Unreachable, secret.error().text);
      case CredentialError::Kind::Failed: break;
    }
    return refuse(DataKeyNotice::TemporarilyUnavailable, secret.error().text);
  }

 private:
  // No credential: a new key, unless data that an earlier key sealed may be present.
  std::expected<DataKey, DataKeyNotice> first_key(const CredentialAddress& address) {
    const auto encrypted = encrypted_data_exists(data_folder_);
    if (!encrypted) return refuse(DataKeyNotice::InventoryFailed, os_error_text(encrypted.error()));
    if (*encrypted) return refuse(DataKeyNotice::KeyMissing);

    DataKey key = new_data_key(random_);
    if (auto stored = credentials_.write_secret(address, encode_base64(key.bytes())); !stored) {
      // A key that is not stored would seal data that no later start could open.
      return refuse(DataKeyNotice::NotPersisted, stored.error().text);
    }
    write_log_line(log_, "[kovi:win] data key: created a new key and stored it in the credential store");
    return key;
  }

  // `detail` is the system's word on a failure, never a secret.
  std::unexpected<DataKeyNotice> refuse(DataKeyNotice notice, std::string_view detail = {}) {
    const std::string because = detail.empty() ? std::string() : fmt::format(" ({})", detail);
    write_log_line(log_, fmt::format("[kovi:win] data key: {}{} \u2014 running without a data key",
                                     data_key_notice_text(notice), because));
    return std::unexpected(notice);
  }

  CredentialStore& credentials_;
  const std::filesystem::path& data_folder_;
  RandomSource& random_;
  std::FILE* log_;
};

}  // namespace

CredentialAddress data_key_credential_address() {
  return {std::string(application_identifier), std::string(data_key_credential_user)};
}

std::string_view data_key_notice_text(DataKeyNotice notice) {
  return notice_texts.at(static_cast<std::size_t>(notice));
}

bool is_key_lost_notice(std::string_view message) {
  return std::ranges::any_of(std::array{DataKeyNotice::KeyMissing, DataKeyNotice::InventoryFailed,
                                        DataKeyNotice::Malformed, DataKeyNotice::NotPersisted},
                             [&](DataKeyNotice notice) { return data_key_notice_text(notice) == message; });
}

std::expected<DataKey, DataKeyNotice> decide_data_key(CredentialStore& credentials,
                                                      const std::filesystem::path& data_folder,
                                                      RandomSource& random, std::FILE* log) {
  return Decision(credentials, data_folder, random, log).run();
}

void apply_data_key_decision(const std::expected<DataKey, DataKeyNotice>& decision) {
  if (decision) {
    set_data_key(*decision);
  } else {
    add_store_notice(keychain_store_name, data_key_notice_text(decision.error()));
  }
}

void run_data_key_decision(CredentialStore& credentials, const std::filesystem::path& data_folder) {
  apply_data_key_decision(decide_data_key(credentials, data_folder));
}

}  // namespace nuvra
