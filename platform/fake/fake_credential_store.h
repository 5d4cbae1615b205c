#pragma once

#include <cstddef>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/credential_store.h"

namespace nuvra::test {

// A credential store in memory. Tests put secrets in place, script a failure per kind of request,
// and count the requests, so that they can show that nothing was written or deleted. A failed request
// changes nothing.
class FakeCredentialStore final : public CredentialStore {
 public:
  [[nodiscard]] std::expected<std::string, CredentialError> read_secret(
      const CredentialAddress& address) override;
  [[nodiscard]] std::expected<void, CredentialError> write_secret(const CredentialAddress& address,
                                                                  std::string_view secret) override;
  [[nodiscard]] std::expected<void, CredentialError> delete_secret(const CredentialAddress& address) override;

  // Puts a secret in place without counting a request.
  void put(const CredentialAddress& address, std::string secret);
  // The secret stored at the address, if any.
  std::optional<std::string> stored(const CredentialAddress& address) const;

  // While set, every request of that kind fails with this error; nullopt ends it.
  void fail_reads(std::optional<CredentialError> error);
  void fail_writes(std::optional<CredentialError> error);
  void fail_deletes(std::optional<CredentialError> error);

  // Requests made so far, failed ones included.
  std::size_t read_calls() const;
  std::size_t write_calls() const;
  std::size_t delete_calls() const;

 private:
  using Key = std::pair<std::string, std::string>;  // service, user
  static Key key_of(const CredentialAddress& address) { return {address.service, address.user}; }

  mutable std::mutex mutex_;
  std::map<Key, std::string> secrets_;
  std::optional<CredentialError> read_failure_;
  std::optional<CredentialError> write_failure_;
  std::optional<CredentialError> delete_failure_;
  std::size_t read_calls_ = 0;
  std::size_t write_calls_ = 0;
  std::size_t delete_calls_ = 0;
};

}  // namespace nuvra::test
