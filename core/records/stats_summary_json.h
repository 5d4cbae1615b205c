#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/records/stats_summary.h"

namespace nuvra {

// The pages' compact JSON of the statistics, one object each with every field. The summary's keys come
// in the order StatsSummary declares them, the other stores' counters last as "lifetime_tasks_completed",
// "lifetime_cloud_actions", "lifetime_notes_created", "lifetime_recordings_made",
// "lifetime_reference_docs_opened", "lifetime_documents_generated". The month's: "year", "month",
// "total_words", "total_sessions", "total_speaking_secs", "avg_wpm", "time_saved_secs",
// "avg_time_saved_secs", "tasks_completed", "emails", "whatsapp", "snippets_expanded", "cloud_actions",
// "notes_created", "recordings_made", "reference_docs_opened", "documents_generated". A number that is
// not finite has no JSON form and is written as null, inside the arrays too.
std::string serialize_stats_summary(const StatsSummary& summary);
std::string serialize_monthly_stats(const MonthlyStats& stats);
// The month's object before it is written, for reports that carry its fields among their own.
nlohmann::ordered_json monthly_stats_json(const MonthlyStats& stats);

}  // namespace nuvra
