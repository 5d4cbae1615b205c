#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace nuvra {

// Where one secret lives in the desktop's credential store: the application's identifier as the
// service and the secret's own name as the user ("local-data-key").
struct CredentialAddress {
  std::string service;
  std::string user;
};

// Why the credential store gave no answer.
struct CredentialError {
  enum class Kind {
    NotFound,     // the store answered: no secret at this address
    Unreachable,  // the store could not be reached at all (no service running, no session bus)
    Failed,       // the store was reached and refused or failed the request
  };
  Kind kind = Kind::Failed;
  std::string text;  // the system's own description, for logs and rejection texts; never a secret
};

// The per-user store of secrets. Every member may be called from any thread; each call is one
// round trip and may block for a moment, so nothing on the dictation path calls it.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  [[nodiscard]] virtual std::expected<std::string, CredentialError> read_secret(
      const CredentialAddress& address) = 0;
  // Creates the secret or replaces the one stored at the address.
  [[nodiscard]] virtual std::expected<void, CredentialError> write_secret(const CredentialAddress& address,
                                                                          std::string_view secret) = 0;
  // NotFound when there was nothing to delete.
  [[nodiscard]] virtual std::expected<void, CredentialError> delete_secret(
      const CredentialAddress& address) = 0;
};

}  // namespace nuvra
