/*
 * Pins the exact JSON of the monthly usage report, including its key order and the values that
 * turn into null.
 */
#include "app/diagnostics/usage_insights_report.h"

#include <gtest/gtest.h>

#include <limits>

namespace nuvra {
namespace {

TEST(UsageInsightsReport, WritesEveryKeyInTheServicesOrderWithNullForWhatHasNoValue) {
  UsageInsightsReport report;
  report.install_id = "0123456789abcdef";
  report.app_version = "0.1.0";
  report.sent_at = 1'741'608'000;
  report.stats.year = 2025;
  report.stats.month = 2;
  report.stats.total_words = 90;
  report.stats.total_sessions = 1;
  report.stats.total_speaking_secs = 60.5;
  report.stats.avg_wpm = 89;
  // JSON has no notation for infinity or NaN, so both are expected as null.
  report.stats.time_saved_secs = std::numeric_limits<double>::infinity();
  report.stats.avg_time_saved_secs = std::numeric_limits<double>::quiet_NaN();
  report.stats.emails = 3;
  report.stats.whatsapp = 4;
  report.stats.snippets_expanded = 5;
  // The six counts are filled by position. Distinct numbers reveal a swap: 6 must appear as
  // tasks_completed, 7 as cloud_actions, and so on up to 11 as documents_generated.
  report.stats.counts = {6, 7, 8, 9, 10, 11};

  EXPECT_EQ(
      usage_insights_report_json(report).value(),
      R"({"install_id":"0123456789abcdef","app_version":"0.1.0","os_version":null,"sent_at":1741608000,)"
      R"("year":2025,"month":2,"total_words":90,"total_sessions":1,"total_speaking_secs":60.5,"avg_wpm":89,)"
      R"("time_saved_secs":null,"avg_time_saved_secs":null,"tasks_completed":6,"emails":3,"whatsapp":4,)"
      R"("snippets_expanded":5,"cloud_actions":7,"notes_created":8,"recordings_made":9,)"
      R"("reference_docs_opened":10,"documents_generated":11})");

  report.os_version = "Debian GNU/Linux 12 (bookworm)";
  // Zero is a real value and must be written as 0.0, unlike the null above.
  report.stats.time_saved_secs = 0;
  const std::string json = usage_insights_report_json(report).value();
  // The custom delimiter x is needed because the text contains a closing parenthesis followed by a
  // quote, which would end a plain raw string early.
  EXPECT_NE(json.find(R"x("os_version":"Debian GNU/Linux 12 (bookworm)","sent_at")x"), std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("time_saved_secs":0.0,)"), std::string::npos) << json;
}

}  // namespace
}  // namespace nuvra
