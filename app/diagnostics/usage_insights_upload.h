#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/net/https_post.h"
#include "app/records/statistics_records.h"
#include "core/records/usage_insights_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

inline constexpr std::string_view usage_insights_path = "/usage-insights";
inline constexpr std::chrono::seconds usage_insights_upload_timeout{10};
// The service's answer is never read; no more than this of it is taken in before the transfer is cut.
inline constexpr std::size_t usage_insights_answer_limit = 4 * 1024;

// What the upload works with. Everything referred to outlives the upload's thread.
struct UsageInsightsUploadServices {
  StoreHandle<UsageInsightsState>& store;
  StatsSources stats;
  const Clock& clock;
  std::filesystem::path diagnostics_folder;  // where the install identifier is kept
  std::string service_base_url;              // empty: nothing is ever sent
  // The program's own reach only the service over HTTPS with verified certificates; tests aim them at
  // a loopback server.
  HttpClientOptions http_options;
  std::FILE* log = stderr;
};

// The body of the thread that set_tz_offset starts: reports the month before the current local month
// (`tz_offset_minutes` is UTC minus local time) once, unless the store's last_sent_month already names
// it. `ran` is the once-per-process flag: only the first call that finds it unset does anything, even
// when that call failed or found no store to work with.
//   - `enabled` false: the month is marked as dealt with and saved; nothing is sent.
//   - no service address: nothing is sent and the month stays open.
//   - otherwise the month's report (usage_insights_report.h) is posted as JSON to the service's
//     "/usage-insights" address, 10 s for the whole exchange. A 2xx answer marks the month; anything
//     else logs "[kovi] usage insights upload failed, will retry next launch: {why}" and leaves it
//     open for the next launch.
// The store's lock is held only to compare and to mark-and-save, never across the statistics or the
// request. A failed save is left to the store's notice.
void usage_insights_upload(std::atomic<bool>& ran, const UsageInsightsUploadServices& services,
                           std::int32_t tz_offset_minutes, bool enabled);

}  // namespace nuvra
