#include "platform/fake/fake_credential_store.h"

namespace nuvra::test {

namespace {

CredentialError not_found() { return CredentialError{CredentialError::Kind::NotFound, "no such secret"}; }

}  // namespace

std::expected<std::string, CredentialError> FakeCredentialStore::read_secret(
    const CredentialAddress& address) {
  const std::lock_guard lock(mutex_);
  ++read_calls_;
  if (read_failure_) return std::unexpected(*read_failure_);
  const auto found = secrets_.find(key_of(address));
  if (found == secrets_.end()) return std::unexpected(not_found());
  return found->second;
}

std::expected<void, CredentialError> FakeCredentialStore::write_secret(const CredentialAddress& address,
                                                                       std::string_view secret) {
  const std::lock_guard lock(mutex_);
  ++write_calls_;
  if (write_failure_) return std::unexpected(*write_failure_);
  secrets_[key_of(address)] = std::string(secret);
  return {};
}

std::expected<void, CredentialError> FakeCredentialStore::delete_secret(const CredentialAddress& address) {
  const std::lock_guard lock(mutex_);
  ++delete_calls_;
  if (delete_failure_) return std::unexpected(*delete_failure_);
  if (secrets_.erase(key_of(address)) == 0) return std::unexpected(not_found());
  return {};
}

void FakeCredentialStore::put(const CredentialAddress& address, std::string secret) {
  const std::lock_guard lock(mutex_);
  secrets_[key_of(address)] = std::move(secret);
}

std::optional<std::string> FakeCredentialStore::stored(const CredentialAddress& address) const {
  const std::lock_guard lock(mutex_);
  const auto found = secrets_.find(key_of(address));
  if (found == secrets_.end()) return std::nullopt;
  return found->second;
}

void FakeCredentialStore::fail_reads(std::optional<CredentialError> error) {
  const std::lock_guard lock(mutex_);
  read_failure_ = std::move(error);
}

void FakeCredentialStore::fail_writes(std::optional<CredentialError> error) {
  const std::lock_guard lock(mutex_);
  write_failure_ = std::move(error);
}

void FakeCredentialStore::fail_deletes(std::optional<CredentialError> error) {
  const std::lock_guard lock(mutex_);
  delete_failure_ = std::move(error);
}

std::size_t FakeCredentialStore::read_calls() const {
  const std::lock_guard lock(mutex_);
  return read_calls_;
}

std::size_t FakeCredentialStore::write_calls() const {
  const std::lock_guard lock(mutex_);
  return write_calls_;
}

std::size_t FakeCredentialStore::delete_calls() const {
  const std::lock_guard lock(mutex_);
  return delete_calls_;
}

}  // namespace nuvra::test
