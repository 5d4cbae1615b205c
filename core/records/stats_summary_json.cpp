/*
 * Turns the computed statistics into compact JSON text. Both serializers build an ordered object
 * one key at a time, so the order of the assignments is the order of the output, and pass it to a
 * shared writing step. Floating-point figures are filtered on the way in, because the writer
 * refuses infinities and NaN; integers go in directly. The month's object is built apart from its
 * text, so a report can take the object itself.
 */
#include "core/records/stats_summary_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <span>

#include "core/json/json_writer.h"
#include "core/runtime/fatal.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// Both branches are spelled as Json so that the conditional has one type. 2.5 stays a number;
// infinity and NaN become null.
Json number_or_null(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// A value that is not finite becomes null in its own place, so the array keeps its length and each
// position still means the same day: 1.5, NaN, 2.5 gives 1.5, null, 2.5.
Json numbers_or_null(std::span<const double> values) {
  Json array = Json::array();
  for (const double value : values) array.push_back(number_or_null(value));
  return array;
}

Json counts(std::span<const std::uint64_t> values) {
  Json array = Json::array();
  for (const std::uint64_t value : values) array.push_back(value);
  return array;
}

// A refusal by the writer ends in fatal instead of an error result, which lets the serializers
// return a plain string. A new floating-point field therefore has to go through number_or_null as
// well.
std::string compact(const Json& value) {
  auto text = write_json_compact(value);
  // Every float went through number_or_null, so nothing is left that the writer refuses.
  if (!text) fatal("the statistics have no JSON form");
  return std::move(*text);
}

}  // namespace

std::string serialize_stats_summary(const StatsSummary& summary) {
  Json json = Json::object();
  json["total_words"] = summary.total_words;
  json["total_sessions"] = summary.total_sessions;
  json["total_speaking_secs"] = number_or_null(summary.total_speaking_secs);
  json["avg_wpm"] = summary.avg_wpm;
  json["words_today"] = summary.words_today;
  json["wpm_today"] = summary.wpm_today;
  json["day_streak"] = summary.day_streak;
  json["time_saved_secs"] = number_or_null(summary.time_saved_secs);
  json["time_saved_today_secs"] = number_or_null(summary.time_saved_today_secs);
  json["avg_time_saved_secs"] = number_or_null(summary.avg_time_saved_secs);
  json["last7_words"] = counts(summary.last7_words);
  json["last7_time_saved"] = numbers_or_null(summary.last7_time_saved);
  json["heatmap_words"] = counts(summary.heatmap_words);
  json["heatmap_time_saved"] = numbers_or_null(summary.heatmap_time_saved);
  json["lifetime_emails_drafted"] = summary.lifetime_emails_drafted;
  json["lifetime_emails_sent"] = summary.lifetime_emails_sent;
  json["lifetime_whatsapp_drafted"] = summary.lifetime_whatsapp_drafted;
  json["lifetime_whatsapp_sent"] = summary.lifetime_whatsapp_sent;
  json["lifetime_snippets_expanded"] = summary.lifetime_snippets_expanded;
  // The nested counters are flattened into the same object. Their field names carry no prefix, so
  // it is added here.
  json["lifetime_tasks_completed"] = summary.lifetime.tasks_completed;
  json["lifetime_cloud_actions"] = summary.lifetime.cloud_actions;
  json["lifetime_notes_created"] = summary.lifetime.notes_created;
  json["lifetime_recordings_made"] = summary.lifetime.recordings_made;
  json["lifetime_reference_docs_opened"] = summary.lifetime.reference_docs_opened;
  json["lifetime_documents_generated"] = summary.lifetime.documents_generated;
  return compact(json);
}

nlohmann::ordered_json monthly_stats_json(const MonthlyStats& stats) {
  Json json = Json::object();
  json["year"] = stats.year;
  json["month"] = stats.month;
  json["total_words"] = stats.total_words;
  json["total_sessions"] = stats.total_sessions;
  json["total_speaking_secs"] = number_or_null(stats.total_speaking_secs);
  json["avg_wpm"] = stats.avg_wpm;
  json["time_saved_secs"] = number_or_null(stats.time_saved_secs);
  json["avg_time_saved_secs"] = number_or_null(stats.avg_time_saved_secs);
  // The nested counts are flattened too, but this one comes before the emails, so the key order
  // differs from the declaration order in MonthlyStats.
  json["tasks_completed"] = stats.counts.tasks_completed;
  json["emails"] = stats.emails;
  json["whatsapp"] = stats.whatsapp;
  json["snippets_expanded"] = stats.snippets_expanded;
  json["cloud_actions"] = stats.counts.cloud_actions;
  json["notes_created"] = stats.counts.notes_created;
  json["recordings_made"] = stats.counts.recordings_made;
  json["reference_docs_opened"] = stats.counts.reference_docs_opened;
  json["documents_generated"] = stats.counts.documents_generated;
  return json;
}

std::string serialize_monthly_stats(const MonthlyStats& stats) { return compact(monthly_stats_json(stats)); }

}  // namespace nuvra
