/*
 * Finds and deletes the temporary files that interrupted atomic writes leave behind. The data
 * folder is searched first, then its three folders of stored files, none of them recursively. A
 * name has to match the pattern before the entry's type is even looked up, and a failure on one
 * entry or folder does not keep the other folders from being searched.
 */
#include "core/storage/leftover_temporary_files.h"

#include <array>
#include <string>
#include <string_view>
#include <system_error>

#include "core/storage/file_names.h"

namespace nuvra {
namespace {

bool is_decimal(std::string_view text) {
  // Without this, a name with nothing after a dash, such as ".a.tmp-12-", would pass as having a
  // number.
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::size_t remove_leftovers_in(const std::filesystem::path& folder) {
  std::size_t removed = 0;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  // A folder that does not exist yet simply has nothing to remove.
  if (error) return 0;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    const std::filesystem::directory_entry& entry = *entries;
    if (!is_atomic_write_leftover(entry.path().filename())) continue;
    // symlink_status: a link is judged, and removed, as itself.
    std::error_code status_error;
    const auto status = entry.symlink_status(status_error);
    if (status_error) continue;
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) continue;
    std::error_code remove_error;
    // remove answers false when the file is already gone or cannot be deleted, so only real
    // deletions count.
    if (std::filesystem::remove(entry.path(), remove_error)) ++removed;
  }
  return removed;
}

}  // namespace

bool is_atomic_write_leftover(const std::filesystem::path& name) {
  const std::string& text = name.native();
  if (text.size() < 2 || text.front() != '.') return false;
  // ".{name}.tmp-{pid}-{counter}": the last "-" parts the counter, the one before it the process id.
  const std::size_t counter_dash = text.rfind('-');
  if (counter_dash == std::string::npos || !is_decimal(std::string_view(text).substr(counter_dash + 1)))
    return false;
  // The name starts with '.', so counter_dash is at least 1 and the subtraction cannot wrap.
  const std::size_t pid_dash = text.rfind('-', counter_dash - 1);
  if (pid_dash == std::string::npos ||
      !is_decimal(std::string_view(text).substr(pid_dash + 1, counter_dash - pid_dash - 1)))
    return false;
  constexpr std::string_view marker = ".tmp";
  // In ".a.tmp-12-3" pid_dash is 6 and the four characters from 2 are ".tmp". ".tmp-12-3" has
  // pid_dash 4 and is refused, as nothing precedes the marker.
  return pid_dash > marker.size() &&
         std::string_view(text).substr(pid_dash - marker.size(), marker.size()) == marker;
}

std::size_t remove_atomic_write_leftovers(const std::filesystem::path& data_folder) {
  std::size_t removed = remove_leftovers_in(data_folder);
  for (const std::string_view folder : {documents_folder_name, templates_folder_name, recordings_folder_name})
    removed += remove_leftovers_in(data_folder / folder);
  return removed;
}

}  // namespace nuvra
