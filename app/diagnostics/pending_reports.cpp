/*
 * Saves a crash report as a file for a later upload. The save is a chain of checks, each of which
 * ends it quietly: the fingerprint must be fit for a file name, the folder must be there or be
 * created, it must have room, and the report must turn into JSON. Only then is the file written.
 */
#include "app/diagnostics/pending_reports.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "core/crypto/bytes.h"
#include "core/storage/atomic_file_write.h"
#include "core/storage/data_folder.h"
#include "core/storage/file_names.h"
#include "core/storage/file_operations.h"

namespace nuvra {
namespace {

bool is_lower_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Whether the folder holds `limit` entries or more; a listing that fails says no.
bool holds_at_least(const std::filesystem::path& folder, std::size_t limit) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return false;
  std::size_t count = 0;
  for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
    // Counting stops at the limit, so a folder with thousands of entries is not walked to its end.
    if (++count >= limit) return true;
  }
  // A failed increment also ends the loop, since it turns the iterator into the end iterator.
  return !error && count >= limit;
}

}  // namespace

std::string pending_report_file_name(const DiagnosticReport& report) {
  return fmt::format("{}-{}.json", report.timestamp, report.fingerprint);
}

void save_pending_crash_report(const DiagnosticReport& report, const std::filesystem::path& pending_folder) {
  // An empty fingerprint passes this test too and gives a name such as "1700000000-.json".
  if (!std::ranges::all_of(report.fingerprint, is_lower_hex_digit)) return;
  if (system_file_operations().create_directories(pending_folder)) return;
  // Asked before the JSON is made, so that a full folder costs no further work.
  if (holds_at_least(pending_folder, max_pending_reports)) return;
  const auto json = diagnostic_report_json(report);
  if (!json) return;
  (void)write_file_atomic(pending_folder / pending_report_file_name(report), as_byte_view(*json));
}

void save_pending_crash_report(const DiagnosticReport& report) {
  save_pending_crash_report(report, pending_reports_dir(user_data_dir()));
}

}  // namespace nuvra
