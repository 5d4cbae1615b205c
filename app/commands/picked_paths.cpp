/*
 * Keeps a mutex-guarded set of dialog-picked paths and decides from it whether a path sent by a
 * page may be used.
 */
#include "app/commands/picked_paths.h"

#include <system_error>
#include <utility>

namespace nuvra {

void PickedPaths::remember(std::string path) {
  const std::scoped_lock lock(mutex_);
  paths_.insert(std::move(path));
}

bool PickedPaths::contains(std::string_view path) const {
  const std::scoped_lock lock(mutex_);
  return paths_.contains(path);
}

bool cloud_attachment_allowed(const PickedPaths& picked_files, const std::optional<std::string>& path) {
  // A call without an attachment passes, and *path is read only when there is one.
  return !path || picked_files.contains(*path);
}

bool bulk_output_folder_allowed(const PickedPaths& picked_folders, std::string_view folder) {
  if (!picked_folders.contains(folder)) return false;
  std::error_code error;
  // The error_code overload turns a failed lookup into false instead of an exception.
  return std::filesystem::is_directory(std::filesystem::path(folder), error);
}

}  // namespace nuvra
