#include "app/diagnostics/usage_insights_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/json/json_writer.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

Json number_or_null(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

}  // namespace

std::expected<std::string, JsonError> usage_insights_report_json(const UsageInsightsReport& report) {
  const MonthlyStats& stats = report.stats;
  Json json = Json::object();
  json["install_id"] = report.install_id;
  json["app_version"] = report.app_version;
  json["os_version"] = json_or_null(report.os_version);
  json["sent_at"] = report.sent_at;
  json["year"] = stats.year;
  json["month"] = stats.month;
  json["total_words"] = stats.total_words;
  json["total_sessions"] = stats.total_sessions;
  json["total_speaking_secs"] = number_or_null(stats.total_speaking_secs);
  json["avg_wpm"] = stats.avg_wpm;
  json["time_saved_secs"] = number_or_null(stats.time_saved_secs);
  json["avg_time_saved_secs"] = number_or_null(stats.avg_time_saved_secs);
  json["tasks_completed"] = stats.counts.tasks_completed;
  json["emails"] = stats.emails;
  json["whatsapp"] = stats.whatsapp;
  json["snippets_expanded"] = stats.snippets_expanded;
  json["cloud_actions"] = stats.counts.cloud_actions;
  json["notes_created"] = stats.counts.notes_created;
  json["recordings_made"] = stats.counts.recordings_made;
  json["reference_docs_opened"] = stats.counts.reference_docs_opened;
  json["documents_generated"] = stats.counts.documents_generated;
  return write_json_compact(json);
}

}  // namespace nuvra
