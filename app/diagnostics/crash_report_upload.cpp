#include "app/diagnostics/crash_report_upload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/diagnostics/diagnostic_report.h"
#include "app/diagnostics/report_service.h"
#include "core/runtime/log_line.h"
#include "core/storage/data_folder.h"
#include "core/storage/file_names.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// What reading one of the folder's entries found.
enum class PendingReportRead {
  Report,      // a report of ours, to be sent as it stands
  Unreadable,  // a link, anything but a regular file, or a read failure: left alone
  TooLarge,    // more bytes than any report of ours holds: deleted unsent
  NotAReport,  // not UTF-8, or not a report's JSON: deleted unsent
};

// Reads one of the folder's own files; `text` holds it when it is a report.
PendingReportRead read_pending_report(const std::filesystem::path& file, std::string& text) {
  // O_NONBLOCK keeps a FIFO under a report's name from stalling the thread; it is refused below.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return PendingReportRead::Unreadable;
  PendingReportRead result = PendingReportRead::Unreadable;
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    // At most one byte more than a report may hold is read, whatever the file claims or grows to.
    std::string content;
    char buffer[16 * 1024];
    for (;;) {
      const std::size_t wanted = std::min(sizeof buffer, max_pending_report_bytes + 1 - content.size());
      const ssize_t count = ::read(descriptor, buffer, wanted);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) break;
      content.append(buffer, static_cast<std::size_t>(count));
      if (content.size() > max_pending_report_bytes) {
        result = PendingReportRead::TooLarge;
        break;
      }
      if (count == 0) {
        const bool report = is_well_formed_utf8(content) && read_diagnostic_report_json(content).has_value();
        result = report ? PendingReportRead::Report : PendingReportRead::NotAReport;
        if (report) text = std::move(content);
        break;
      }
    }
  }
  ::close(descriptor);
  return result;
}

// The folder's "*.json" entries in listing order; none when the folder cannot be listed. A listing
// that breaks off part-way gives the entries seen until then.
std::optional<std::vector<std::filesystem::path>> pending_report_files(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return std::nullopt;
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
    if (entries->path().extension() == ".json") files.push_back(entries->path());
  }
  return files;
}

// Removes the file (or a link in its place), never a folder; failures are ignored.
void delete_report_file(const std::filesystem::path& file) { (void)::unlink(file.c_str()); }

void log_upload_failure(std::FILE* log, std::string_view why) {
  write_log_line(log, "[kovi] crash report upload failed, will retry next launch: " + std::string(why));
}

void log_discarded(std::FILE* log, std::string_view why) {
  write_log_line(log, "[kovi] crash report discarded unsent: " + std::string(why));
}

}  // namespace

void crash_report_upload(bool send, const std::filesystem::path& pending_folder,
                         std::string_view service_base_url, const HttpClientOptions& http_options,
                         std::FILE* log) {
  // Without a service the reports wait for a build that has one; switched off, they go regardless.
  if (send && service_base_url.empty()) return;
  const auto files = pending_report_files(pending_folder);
  if (!files) return;
  const std::string url = send ? report_service_url(service_base_url, crash_report_path) : std::string();
  for (const std::filesystem::path& file : *files) {
    if (!send) {
      delete_report_file(file);
      continue;
    }
    std::string text;
    const PendingReportRead read = read_pending_report(file, text);
    if (read == PendingReportRead::Unreadable) continue;
    if (read != PendingReportRead::Report) {
      // Whatever put it there, it holds nothing a report of ours would, and it would stay for good.
      delete_report_file(file);
      log_discarded(log, read == PendingReportRead::TooLarge ? "larger than 1 MiB" : "not a report");
      continue;
    }
    const HttpPostRequest request{.url = url,
                                  .headers = {{"content-type", "application/json"}},
                                  .body = std::move(text),
                                  .timeout = crash_report_upload_timeout};
    const auto answer = https_post(request, http_options);
    if (!answer) {
      log_upload_failure(log, answer.error().text);
    } else if (answer->status < 200 || answer->status > 299) {
      // Redirects are not followed, so a 3xx has not delivered the report either.
      log_upload_failure(log, "the service answered HTTP status " + std::to_string(answer->status));
    } else {
      delete_report_file(file);
    }
  }
}

void crash_report_upload(bool send) {
  crash_report_upload(send, pending_reports_dir(user_data_dir()), report_service_base_url(),
                      HttpClientOptions{}, stderr);
}

}  // namespace nuvra
