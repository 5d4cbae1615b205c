#include "app/actions/snip_screenshot.h"

#include <memory>
#include <string>
#include <utility>

#include "core/documents/image_format.h"
#include "core/runtime/log_line.h"

namespace nuvra {

std::expected<std::optional<CloudImageAttachment>, CloudError> snip_screenshot_png(
    const ScreenshotServices& services) {
  const CloudError unsupported(CloudErrorKind::UnsupportedAttachment);
  const std::uint64_t change_before = services.clipboard.change_count();
  auto tool = services.tool.start_snip();
  if (!tool) {
    write_log_line(services.log, "[kovi] cloud instruction: couldn't open the snip overlay: " + tool.error());
    return std::unexpected(unsupported);
  }
  // The tool stays ours until the clipboard has been read: it may be the one handing the image out.
  const std::unique_ptr<SnipTool> snip = std::move(*tool);
  const std::uint64_t started_ms = services.clock.monotonic_ms();
  bool seen = false;  // a tool that never showed up cancels nothing by its absence
  bool gone = false;  // closed since gone_since_ms
  std::uint64_t gone_since_ms = 0;
  while (services.clipboard.change_count() == change_before) {
    const std::uint64_t now_ms = services.clock.monotonic_ms();
    if (snip->is_open()) {
      seen = true;
      gone = false;
    } else if (seen) {
      if (!gone) {
        gone = true;
        gone_since_ms = now_ms;
      } else if (now_ms - gone_since_ms >= snip_tool_gone_ms) {
        return std::nullopt;
      }
    }
    if (now_ms - started_ms >= snip_wait_limit_ms) return std::nullopt;
    services.clock.sleep_ms(snip_poll_period_ms);
  }
  services.clock.sleep_ms(snip_settle_ms);

  auto png = services.clipboard.read_image_png();
  if (!png) {
    write_log_line(services.log, "[kovi] cloud instruction: no image on the clipboard after the snip: " +
                                     std::string(clipboard_error_text(png.error())));
    return std::unexpected(unsupported);
  }
  // The holder's PNG goes out as it is; bytes that are no PNG at all would only fail at the provider.
  if (sniff_image_format(*png) != ImageFormat::Png) {
    write_log_line(services.log,
                   "[kovi] cloud instruction: the clipboard's image after the snip is not a PNG (" +
                       std::to_string(png->size()) + " bytes)");
    return std::unexpected(unsupported);
  }
  return CloudImageAttachment{ImageFormat::Png, std::move(*png)};
}

}  // namespace nuvra
