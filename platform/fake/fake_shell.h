#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"

namespace nuvra::test {

// A shell that opens nothing: it keeps every request, exactly as it was handed over, and answers what
// the test set. Applications are found only under the names the test installed them with, exactly.
class FakeShell final : public Shell {
 public:
  [[nodiscard]] std::expected<void, std::string> open_sound_settings() override {
    const std::lock_guard lock(mutex_);
    ++sound_settings_requests_;
    return sound_settings_result_;
  }

  [[nodiscard]] std::expected<void, std::string> shell_open(std::string_view target) override {
    const std::lock_guard lock(mutex_);
    opened_.emplace_back(target);
    if (open_error_) return std::unexpected(*open_error_ + std::string(target));
    for (const std::string& prefix : failing_target_prefixes_) {
      if (target.starts_with(prefix)) return std::unexpected("could not open " + std::string(target));
    }
    return {};
  }

  bool has_whatsapp_handler() override {
    const std::lock_guard lock(mutex_);
    return whatsapp_handler_;
  }

  std::optional<std::filesystem::path> find_application(std::string_view name,
                                                        std::string_view language) override {
    const std::lock_guard lock(mutex_);
    searched_.emplace_back(name);
    searched_languages_.emplace_back(language);
    const auto found = applications_.find(std::string(name));
    if (found == applications_.end()) return std::nullopt;
    return found->second;
  }

  [[nodiscard]] std::expected<void, std::string> launch_application(
      const std::filesystem::path& entry) override {
    const std::lock_guard lock(mutex_);
    launched_.push_back(entry);
    if (launch_error_) return std::unexpected(*launch_error_ + entry.string());
    return {};
  }

  void fail_sound_settings(std::string error) {
    const std::lock_guard lock(mutex_);
    sound_settings_result_ = std::unexpected(std::move(error));
  }
  // Every later open fails with `prefix` followed by the target ("could not open ").
  void fail_opens(std::string prefix = "could not open ") {
    const std::lock_guard lock(mutex_);
    open_error_ = std::move(prefix);
  }
  // Later opens of targets that begin with `prefix` ("whatsapp:") fail with "could not open " and
  // the target; others still open.
  void fail_opens_of(std::string prefix) {
    const std::lock_guard lock(mutex_);
    failing_target_prefixes_.push_back(std::move(prefix));
  }
  // No program for "whatsapp:" links at first.
  void set_whatsapp_handler(bool installed) {
    const std::lock_guard lock(mutex_);
    whatsapp_handler_ = installed;
  }
  void install_application(std::string name, std::filesystem::path entry) {
    const std::lock_guard lock(mutex_);
    applications_[std::move(name)] = std::move(entry);
  }
  void fail_launches(std::string prefix = "could not open ") {
    const std::lock_guard lock(mutex_);
    launch_error_ = std::move(prefix);
  }

  std::size_t sound_settings_requests() const {
    const std::lock_guard lock(mutex_);
    return sound_settings_requests_;
  }
  // Every target handed to shell_open, in order, failed ones included.
  std::vector<std::string> opened() const {
    const std::lock_guard lock(mutex_);
    return opened_;
  }
  std::vector<std::string> searched_applications() const {
    const std::lock_guard lock(mutex_);
    return searched_;
  }
  // The language of each search, in the same order.
  std::vector<std::string> searched_languages() const {
    const std::lock_guard lock(mutex_);
    return searched_languages_;
  }
  std::vector<std::filesystem::path> launched() const {
    const std::lock_guard lock(mutex_);
    return launched_;
  }

 private:
  mutable std::mutex mutex_;
  std::expected<void, std::string> sound_settings_result_;
  std::size_t sound_settings_requests_ = 0;
  std::optional<std::string> open_error_;
  std::vector<std::string> failing_target_prefixes_;
  bool whatsapp_handler_ = false;
  std::vector<std::string> opened_;
  std::map<std::string, std::filesystem::path> applications_;
  std::vector<std::string> searched_;
  std::vector<std::string> searched_languages_;
  std::optional<std::string> launch_error_;
  std::vector<std::filesystem::path> launched_;
};

}  // namespace nuvra::test
