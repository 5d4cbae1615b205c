#pragma once

#include <cstddef>
#include <expected>
#include <mutex>
#include <optional>
#include <string>

#include "platform/autostart.h"

namespace nuvra::test {

// Start at login as one flag. Each operation can be scripted to fail with a text, and then changes
// nothing; the calls are counted, failed ones included.
class FakeAutostart final : public Autostart {
 public:
  [[nodiscard]] std::expected<void, std::string> enable() override;
  [[nodiscard]] std::expected<void, std::string> disable() override;
  [[nodiscard]] std::expected<bool, std::string> is_enabled() override;

  // The entry's state, read or set without counting a call.
  bool enabled() const;
  void set_enabled(bool enabled);

  // While set, every call of that operation fails with this text; nullopt ends it.
  void fail_enable(std::optional<std::string> error);
  void fail_disable(std::optional<std::string> error);
  void fail_is_enabled(std::optional<std::string> error);

  std::size_t enable_calls() const;
  std::size_t disable_calls() const;
  std::size_t is_enabled_calls() const;

 private:
  mutable std::mutex mutex_;
  bool enabled_ = false;
  std::optional<std::string> enable_failure_;
  std::optional<std::string> disable_failure_;
  std::optional<std::string> is_enabled_failure_;
  std::size_t enable_calls_ = 0;
  std::size_t disable_calls_ = 0;
  std::size_t is_enabled_calls_ = 0;
};

}  // namespace nuvra::test
