#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// What the monthly usage-insights upload has already dealt with, "usage_insights.json", so that
// each month is reported at most once.
struct UsageInsightsState {
  // The year_month_key (local_month.h) of the last month the upload dealt with. Its form is not
  // checked: the upload only compares it with the key it computed.
  std::optional<std::string> last_sent_month;

  friend bool operator==(const UsageInsightsState&, const UsageInsightsState&) = default;
};

UsageInsightsState default_usage_insights_state();
// No month is written as null.
[[nodiscard]] std::expected<std::string, JsonError> serialize_usage_insights_state(
    const UsageInsightsState& state);
// An absent or null month reads as none.
[[nodiscard]] std::expected<UsageInsightsState, JsonError> deserialize_usage_insights_state(
    std::string_view text);

inline constexpr JsonStore<UsageInsightsState> usage_insights_store{
    "usage_insights", usage_insights_file_name, default_usage_insights_state, serialize_usage_insights_state,
    deserialize_usage_insights_state};

// Never fails (json_store.h). `path` is the full path of "usage_insights.json".
UsageInsightsState open_usage_insights_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_usage_insights_store(const UsageInsightsState& state,
                                                                        const std::filesystem::path& path);

}  // namespace nuvra
