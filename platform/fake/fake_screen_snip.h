#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/screen_snip.h"

namespace nuvra::test {

// A snipping tool that is open as long as the test's script says: it is asked on every look, so a
// script that reads a fake clock can open and close the tool, and copy to a fake clipboard, at the
// times the test chooses. A start can be made to fail.
class FakeScreenSnip final : public ScreenSnip {
 public:
  using OpenScript = std::function<bool()>;

  explicit FakeScreenSnip(OpenScript is_open = [] { return true; }) : is_open_(std::move(is_open)) {}

  [[nodiscard]] std::expected<std::unique_ptr<SnipTool>, std::string> start_snip() override {
    ++starts_;
    if (start_error_) return std::unexpected(*start_error_);
    return std::make_unique<Tool>(is_open_);
  }

  void set_script(OpenScript is_open) { is_open_ = std::move(is_open); }
  void fail_starts(std::optional<std::string> error) { start_error_ = std::move(error); }
  int starts() const { return starts_; }

 private:
  class Tool final : public SnipTool {
   public:
    explicit Tool(OpenScript is_open) : is_open_(std::move(is_open)) {}
    bool is_open() override { return is_open_(); }

   private:
    OpenScript is_open_;
  };

  OpenScript is_open_;
  std::optional<std::string> start_error_;
  int starts_ = 0;
};

}  // namespace nuvra::test
