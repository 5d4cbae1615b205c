#include "platform/fake/fake_foreground_app.h"

#include <utility>

namespace nuvra::test {

FakeForegroundApp::FakeForegroundApp(std::string own_name) : own_name_(std::move(own_name)) {}

std::optional<std::string> FakeForegroundApp::foreground_process_name() {
  std::lock_guard lock(mutex_);
  return foreground_;
}

std::string FakeForegroundApp::own_process_name() {
  std::lock_guard lock(mutex_);
  return own_name_;
}

void FakeForegroundApp::set_foreground(std::optional<std::string> process_name) {
  std::lock_guard lock(mutex_);
  foreground_ = std::move(process_name);
}

}  // namespace nuvra::test
