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

class ProgramState;

// The program's upload (usage_insights_upload.h) over its stores, clock and data folder, posting to
// `service_base_url` over verified HTTPS. Every upload made here shares one flag for the whole
// process, so only one of them ever does its work.
UsageInsightsUpload program_usage_insights_upload(ProgramState& state, std::string service_base_url);

// set_tz_offset. "tzOffsetMinutes": the page's offset, UTC minus local time in minutes (a page at
// UTC-5 sends 300), a signed 32-bit integer. It becomes the hub's offset at once; then the upload
// starts on a thread of its own with that offset and the usage_insights_enabled setting, and the
// command answers null without waiting for it. Without an upload no thread starts.
[[nodiscard]] std::expected<std::string, JsonError> set_tz_offset_command(
    std::atomic<std::int32_t>& ui_tz_offset_minutes, LiveSettings& settings,
    const UsageInsightsUpload& upload, const JsonNode& arguments);

}  // namespace nuvra
