#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_shell.h"

namespace nuvra::test {

// Windows that exist only as a list of the requests made to them. The bar exists and sits on a
// 1920 by 1040 work area until the test says otherwise. Thread-safe.
class FakeWindowShell final : public WindowShell {
 public:
  void show_main_window() override { record("show main"); }
  void apply_hub_title_bar_theme(bool dark) override {
    record(dark ? "hub title bar dark" : "hub title bar light");
  }

  bool has_overlay_bar() override {
    const std::lock_guard lock(mutex_);
    return bar_exists_;
  }
  std::optional<LogicalSize> overlay_work_area() override {
    const std::lock_guard lock(mutex_);
    return work_area_;
  }
  void place_overlay_bar(LogicalSize size, OverlayCorner corner) override {
    const std::lock_guard lock(mutex_);
    placements_.push_back({size, corner});
    requests_.push_back("place bar");
  }
  void replace_overlay_bar(OverlayCorner corner) override {
    record(corner == OverlayCorner::TopRight ? "replace bar top right" : "replace bar bottom right");
  }
  void set_bar_focusable(bool focusable) override {
    record(focusable ? "bar focusable" : "bar not focusable");
  }

  struct Placement {
    LogicalSize size;
    OverlayCorner corner = OverlayCorner::BottomRight;
    friend bool operator==(const Placement&, const Placement&) = default;
  };

  void set_bar_exists(bool exists) {
    const std::lock_guard lock(mutex_);
    bar_exists_ = exists;
  }
  void set_work_area(std::optional<LogicalSize> area) {
    const std::lock_guard lock(mutex_);
    work_area_ = area;
  }

  // Every request in order: "show main", "hub title bar dark", "place bar", "replace bar top right",
  // "bar not focusable"...
  std::vector<std::string> requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<Placement> placements() const {
    const std::lock_guard lock(mutex_);
    return placements_;
  }

 private:
  void record(std::string request) {
    const std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }

  mutable std::mutex mutex_;
  bool bar_exists_ = true;
  std::optional<LogicalSize> work_area_ = LogicalSize{1920, 1040};
  std::vector<std::string> requests_;
  std::vector<Placement> placements_;
};

}  // namespace nuvra::test
