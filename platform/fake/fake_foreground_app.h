#pragma once

#include <mutex>

#include "platform/foreground_app.h"

namespace nuvra::test {

// The foreground application as the test says; none at first.
class FakeForegroundApp final : public ForegroundApp {
 public:
  explicit FakeForegroundApp(std::string own_name = "nuvra-app");

  std::optional<std::string> foreground_process_name() override;
  std::string own_process_name() override;
  void set_foreground(std::optional<std::string> process_name);

 private:
  std::mutex mutex_;
  std::optional<std::string> foreground_;
  std::string own_name_;
};

}  // namespace nuvra::test
