#pragma once

#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <string_view>

#include "core/crypto/data_key.h"
#include "core/crypto/random_source.h"
#include "platform/credential_store.h"

namespace nuvra {

// Whether this start gets the data key, decided once before the settings and every store are opened.
// The key lives only in the credential store, as the 32 bytes in standard base64. A new key is made
// only on a fresh install: while encrypted data may be present a lost key must stay a visible issue,
// since a new one would leave that data unreadable for good. Every outcome without a key is one
// notice under "keychain", which the hub lists and reset_all_local_data resolves.

// The store name of the key's notices; never in the locked set.
inline constexpr std::string_view keychain_store_name = "keychain";

// Where the key's credential lives: the application identifier and "local-data-key".
CredentialAddress data_key_credential_address();

// Why the process goes without a key.
enum class DataKeyNotice : std::uint8_t {
  KeyMissing,              // no credential, but encrypted data is present
  InventoryFailed,         // no credential, and the data folder could not be looked through
  Malformed,               // the stored value is no canonical base64 of 32 bytes; it stays as it is
  NotPersisted,            // a fresh install's new key could not be stored, so it is not used
  TemporarilyUnavailable,  // the credential store refused or failed the read
  Unreachable,             // the credential store could not be reached at all
};

// "encryption key missing (existing data may depend on it)", "couldn't determine if encrypted data
// exists", "stored key is malformed", "couldn't persist a new key", "temporarily unavailable",
// "unreachable at startup".
std::string_view data_key_notice_text(DataKeyNotice notice);

// Whether the notice means the key is gone for good (the first four), as opposed to a credential
// store that could not be asked this time; only then may the user wipe the data that needs it.
bool is_key_lost_notice(std::string_view message);

// Reads the key from the credential store, or, when there is none and the data folder holds no
// encrypted data, makes a new one and stores it there. Answers the key to install or the notice to
// record; installs and records nothing itself, and never writes over or deletes a stored value. Logs
// why a key is missing, never the key.
[[nodiscard]] std::expected<DataKey, DataKeyNotice> decide_data_key(
    CredentialStore& credentials, const std::filesystem::path& data_folder,
    RandomSource& random = system_random_source(), std::FILE* log = stderr);

// Installs the decided key (once per process: data_key.h) or records its notice under "keychain".
void apply_data_key_decision(const std::expected<DataKey, DataKeyNotice>& decision);

// Start-up's step: decide, then apply.
void run_data_key_decision(CredentialStore& credentials, const std::filesystem::path& data_folder);

}  // namespace nuvra
