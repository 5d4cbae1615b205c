#include "app/diagnostics/usage_insights_report.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/json/json_writer.h"
#include "core/records/stats_summary_json.h"

namespace nuvra {

using Json = nlohmann::ordered_json;

std::expected<std::string, JsonError> usage_insights_report_json(const UsageInsightsReport& report) {
  Json json = Json::object();
  json["install_id"] = report.install_id;
  json["app_version"] = report.app_version;
  json["os_version"] = json_or_null(report.os_version);
  json["sent_at"] = report.sent_at;
  // The month's fields follow, in the order the hub's monthly figures have them.
  Json month = monthly_stats_json(report.stats);
  for (auto& field : month.items()) json[field.key()] = std::move(field.value());
  return write_json_compact(json);
}

}  // namespace nuvra
