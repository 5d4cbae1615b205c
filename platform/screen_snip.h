#pragma once

#include <expected>
#include <memory>
#include <string>

namespace nuvra {

// One region capture under way: the desktop's own snipping tool, on screen until the user has picked
// a region (the tool then puts it on the clipboard as an image) or given up.
class SnipTool {
 public:
  // Closes a tool that is still open: nobody waits for its region any more.
  virtual ~SnipTool() = default;
  // Whether the tool is still open, the user picking a region. Answers at once.
  virtual bool is_open() = 0;
};

// The desktop's region-capture tool, which copies the picked region to the clipboard. Only starting it
// and watching it are ours; the clipboard tells the result (snip_screenshot.h).
class ScreenSnip {
 public:
  virtual ~ScreenSnip() = default;
  // The error says why no tool was started (none installed, the start failed).
  [[nodiscard]] virtual std::expected<std::unique_ptr<SnipTool>, std::string> start_snip() = 0;
};

}  // namespace nuvra
