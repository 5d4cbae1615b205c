#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "core/json/json_error.h"
#include "core/records/stats_summary.h"

namespace nuvra {

// The monthly usage record posted to the report service: counts and totals of one local month and
// facts about the installation, never a text, name or content of the user's.
struct UsageInsightsReport {
  std::string install_id;
  std::string app_version;
  std::optional<std::string> os_version;
  std::uint64_t sent_at = 0;  // Unix seconds at which the report was built
  MonthlyStats stats;         // its year and month are the reported month's
};

// One object without white space: "install_id", "app_version", "os_version" (null when there is none),
// "sent_at", then the month's keys in the order serialize_monthly_stats writes them ("year", "month",
// "total_words", ... "documents_generated"). A number that is not finite is written as null.
[[nodiscard]] std::expected<std::string, JsonError> usage_insights_report_json(
    const UsageInsightsReport& report);

}  // namespace nuvra
