#pragma once

#include <cstddef>
#include <expected>
#include <mutex>
#include <string>

#include "platform/shell.h"

namespace nuvra::test {

// A shell that opens nothing: it counts the requests and answers what the test set.
class FakeShell final : public Shell {
 public:
  [[nodiscard]] std::expected<void, std::string> open_sound_settings() override {
    const std::lock_guard lock(mutex_);
    ++sound_settings_requests_;
    return sound_settings_result_;
  }

  void fail_sound_settings(std::string error) {
    const std::lock_guard lock(mutex_);
    sound_settings_result_ = std::unexpected(std::move(error));
  }

  std::size_t sound_settings_requests() const {
    const std::lock_guard lock(mutex_);
    return sound_settings_requests_;
  }

 private:
  mutable std::mutex mutex_;
  std::expected<void, std::string> sound_settings_result_;
  std::size_t sound_settings_requests_ = 0;
};

}  // namespace nuvra::test
