/*
 * Sends the previous month's usage figures to the report service and records the month once it is
 * dealt with. Cheap checks come first: the run flag, the store, and whether the stored key already
 * names the month. Only then are the statistics and the installation's facts gathered, serialised
 * and posted, all on the calling thread. A failure is logged and leaves the stored key alone, so
 * that a later launch can try again.
 */
#include "app/diagnostics/usage_insights_upload.h"

#include <string>
#include <utility>

#include "app/diagnostics/diagnostic_report.h"
#include "app/diagnostics/install_id.h"
#include "app/diagnostics/os_version.h"
#include "app/diagnostics/report_service.h"
#include "app/diagnostics/usage_insights_report.h"
#include "core/runtime/log_line.h"
#include "core/time/local_month.h"

namespace nuvra {
namespace {

void log_upload_failure(std::FILE* log, std::string_view why) {
  write_log_line(log, "[kovi] usage insights upload failed, will retry next launch: " + std::string(why));
}

// A failed save keeps the key in memory and is listed as the store's notice.
void mark_month(StoreHandle<UsageInsightsState>& store, const std::string& key) {
  (void)store.update([&](UsageInsightsState& state) { state.last_sent_month = key; });
}

}  // namespace

void usage_insights_upload(std::atomic<bool>& ran, const UsageInsightsUploadServices& services,
                           std::int32_t tz_offset_minutes, bool enabled) {
  // exchange sets the flag and returns its former value in one step, so of two threads that arrive
  // together only one goes on.
  if (ran.exchange(true)) return;
  if (!services.store.is_initialized()) return;

  // The month is fixed once, and the key, the statistics and the mark all use it. A run that
  // crosses into a new month can therefore not report one month and mark another.
  const YearMonth month =
      previous_year_month(static_cast<std::int64_t>(services.clock.unix_seconds()), tz_offset_minutes);
  const std::string key = year_month_key(month.year, month.month);
  const auto dealt_with =
      services.store.read([&](const UsageInsightsState& state) { return state.last_sent_month == key; });
  // Without an answer from the store nothing is sent, since the month may already have been
  // reported.
  if (!dealt_with || *dealt_with) return;

  // Marking the month here means that switching the insights on later does not send it after all.
  if (!enabled) {
    mark_month(services.store, key);
    return;
  }
  // Without a service the month waits, as the crash reports do; nothing about it is even gathered.
  if (services.service_base_url.empty()) return;

  UsageInsightsReport report;
  report.stats = compute_monthly_stats(services.stats, month.year, month.month, tz_offset_minutes);
  report.install_id = install_id(services.diagnostics_folder);
  report.app_version = report_app_version;
  report.os_version = windows_version_string();
  report.sent_at = services.clock.unix_seconds();
  auto body = usage_insights_report_json(report);
  if (!body) {
    log_upload_failure(services.log, json_error_text(body.error()));
    return;
  }

  const HttpPostRequest request{.url = report_service_url(services.service_base_url, usage_insights_path),
                                .headers = {{"content-type", "application/json"}},
                                .body = std::move(*body),
                                .timeout = usage_insights_upload_timeout};
  const auto answer = https_post(request, services.http_options, usage_insights_answer_limit);
  if (!answer) {
    log_upload_failure(services.log, answer.error().text);
  } else if (answer->status < 200 || answer->status > 299) {
    // Redirects are not followed, so a 3xx has not delivered the report either.
    log_upload_failure(services.log, "the service answered HTTP status " + std::to_string(answer->status));
  } else {
    // The key is set only after the answer, so a process that ends in between may send the month
    // twice but does not lose it.
    mark_month(services.store, key);
  }
}

}  // namespace nuvra
