#pragma once

#include <cstdint>
#include <cstdio>
#include <expected>
#include <optional>

#include "app/cloud/cloud_types.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/screen_snip.h"

namespace nuvra {

// A screen region the user picks with the desktop's snipping tool, as a PNG attachment for a cloud
// request: the cloud instruction's screenshot mode and the quick entry's screenshot button.

// The wait's rhythm, in monotonic milliseconds.
inline constexpr std::uint64_t snip_poll_period_ms = 100;
// A tool that was open and has been closed this long without a clipboard change was given up.
inline constexpr std::uint64_t snip_tool_gone_ms = 1'200;
// No clipboard change this long after the start: the user walked away.
inline constexpr std::uint64_t snip_wait_limit_ms = 120'000;
// The tool announces the clipboard change before all of its content can be read.
inline constexpr std::uint64_t snip_settle_ms = 250;

struct ScreenshotServices {
  ScreenSnip& tool;
  Clipboard& clipboard;  // its change count tells that the snip arrived
  Clock& clock;
  std::FILE* log = stderr;
};

// The PNG image, or none when the user gave up (the tool closed for 1.2 s without a clipboard change,
// or 120 s passed), or unsupported_attachment when the tool could not be started or the clipboard then
// held no PNG image (each after one log line). Blocks the calling thread for the whole wait; two snips
// at once both end at the same clipboard change.
[[nodiscard]] std::expected<std::optional<CloudImageAttachment>, CloudError> snip_screenshot_png(
    const ScreenshotServices& services);

}  // namespace nuvra
