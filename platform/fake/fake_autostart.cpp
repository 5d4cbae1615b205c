#include "platform/fake/fake_autostart.h"

#include <utility>

namespace nuvra::test {

std::expected<void, std::string> FakeAutostart::enable() {
  const std::lock_guard lock(mutex_);
  ++enable_calls_;
  if (enable_failure_) return std::unexpected(*enable_failure_);
  enabled_ = true;
  return {};
}

std::expected<void, std::string> FakeAutostart::disable() {
  const std::lock_guard lock(mutex_);
  ++disable_calls_;
  if (disable_failure_) return std::unexpected(*disable_failure_);
  enabled_ = false;
  return {};
}

std::expected<bool, std::string> FakeAutostart::is_enabled() {
  const std::lock_guard lock(mutex_);
  ++is_enabled_calls_;
  if (is_enabled_failure_) return std::unexpected(*is_enabled_failure_);
  return enabled_;
}

bool FakeAutostart::enabled() const {
  const std::lock_guard lock(mutex_);
  return enabled_;
}

void FakeAutostart::set_enabled(bool enabled) {
  const std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

void FakeAutostart::fail_enable(std::optional<std::string> error) {
  const std::lock_guard lock(mutex_);
  enable_failure_ = std::move(error);
}

void FakeAutostart::fail_disable(std::optional<std::string> error) {
  const std::lock_guard lock(mutex_);
  disable_failure_ = std::move(error);
}

void FakeAutostart::fail_is_enabled(std::optional<std::string> error) {
  const std::lock_guard lock(mutex_);
  is_enabled_failure_ = std::move(error);
}

std::size_t FakeAutostart::enable_calls() const {
  const std::lock_guard lock(mutex_);
  return enable_calls_;
}

std::size_t FakeAutostart::disable_calls() const {
  const std::lock_guard lock(mutex_);
  return disable_calls_;
}

std::size_t FakeAutostart::is_enabled_calls() const {
  const std::lock_guard lock(mutex_);
  return is_enabled_calls_;
}

}  // namespace nuvra::test
