#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "app/records/live_settings.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// The monthly usage-insights upload: the body of the thread that set_tz_offset starts, with the page's
// offset and the usage_insights_enabled setting of that moment. It does its work at most once per
// process.
using UsageInsightsUpload = std::function<void(std::int32_t tz_offset_minutes, bool enabled)>;

// set_tz_offset. "tzOffsetMinutes": the page's offset, UTC minus local time in minutes (a page at
// UTC-5 sends 300), a signed 32-bit integer. It becomes the hub's offset at once; then the upload
// starts on a thread of its own with that offset and the usage_insights_enabled setting, and the
// command answers null without waiting for it. Without an upload no thread starts.
[[nodiscard]] std::expected<std::string, JsonError> set_tz_offset_command(
    std::atomic<std::int32_t>& ui_tz_offset_minutes, LiveSettings& settings,
    const UsageInsightsUpload& upload, const JsonNode& arguments);

}  // namespace nuvra
