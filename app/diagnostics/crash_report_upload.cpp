#include "app/diagnostics/crash_report_upload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/diagnostics/report_service.h"
#include "core/runtime/log_line.h"
#include "core/storage/data_folder.h"
#include "core/storage/file_names.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// The content of one of the folder's own files as UTF-8 text: none for a link, anything but a
// regular file, a read failure or bytes that are not UTF-8.
std::optional<std::string> read_report_text(const std::filesystem::path& file) {
  // O_NONBLOCK keeps a FIFO under a report's name from stalling the thread; it is refused below.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    std::string content;
    char buffer[16 * 1024];
    for (;;) {
      const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) break;
      if (count == 0) {
        if (is_well_formed_utf8(content)) text = std::move(content);
        break;
      }
      content.append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(descriptor);
  return text;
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
    std::optional<std::string> text = read_report_text(file);
    if (!text) continue;
    const HttpPostRequest request{.url = url,
                                  .headers = {{"content-type", "application/json"}},
                                  .body = std::move(*text),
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
