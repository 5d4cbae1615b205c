#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "platform/credential_store.h"

namespace nuvra {

// The credential store of a Linux desktop: the Secret Service (gnome-keyring, KWallet) on the session
// bus, through libsecret. Each secret is one item of the default collection, found by its "service"
// and "user" attributes and labelled "Nuvra {user}" for the keyring's own tools; its value is text
// ("text/plain"). No bus, or no Secret Service on it, is Unreachable. A secret whose keyring stays
// locked (the unlock prompt dismissed or impossible) is Failed, never NotFound: it is still there.
// The object keeps no state.
class SecretServiceCredentialStore final : public CredentialStore {
 public:
  [[nodiscard]] std::expected<std::string, CredentialError> read_secret(
      const CredentialAddress& address) override;
  // A secret that is not UTF-8 text is refused (Failed) before the service is asked.
  [[nodiscard]] std::expected<void, CredentialError> write_secret(const CredentialAddress& address,
                                                                  std::string_view secret) override;
  [[nodiscard]] std::expected<void, CredentialError> delete_secret(const CredentialAddress& address) override;
};

}  // namespace nuvra
