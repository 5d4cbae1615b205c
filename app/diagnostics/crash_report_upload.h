#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "app/net/https_post.h"

namespace nuvra {

inline constexpr std::string_view crash_report_path = "/crash-report";
inline constexpr std::chrono::seconds crash_report_upload_timeout{10};
// No report of ours comes near this size; a pending file beyond it is not sent.
inline constexpr std::size_t max_pending_report_bytes = 1024 * 1024;

// The body of the one-off upload thread that the start-up routine starts at each launch; `send` is
// the crash_reporting_enabled setting at that moment. One pass over the pending folder, in listing
// order, touching only its "*.json" files:
//   - `send` false: each is deleted unsent;
//   - `send` true: each is posted as it stands to the report service's "/crash-report" address
//     (content-type application/json, 10 s for the whole exchange) and deleted once the service
//     answers 2xx. Any other answer or a transport failure keeps the file for the next launch and
//     logs "[kovi] crash report upload failed, will retry next launch: {why}". A file that cannot
//     be read (a link among them: only the folder's own files are sent) is left alone. A file of
//     more than max_pending_report_bytes, or one that is not a report's JSON
//     (read_diagnostic_report_json), is deleted unsent with the line
//     "[kovi] crash report discarded unsent: larger than 1 MiB" or "...: not a report".
// Sending without a configured service address sends nothing and keeps every file. Nothing is
// retried within the launch.
void crash_report_upload(bool send);

// The same over a given folder and service, for tests: an HttpClientOptions that reaches a loopback
// server, and the log the failure lines go to.
void crash_report_upload(bool send, const std::filesystem::path& pending_folder,
                         std::string_view service_base_url, const HttpClientOptions& http_options,
                         std::FILE* log);

}  // namespace nuvra
