#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace nuvra {

// Paths the core itself chose in a dialog and handed to a page during this process. A page hands such
// a path back to act on it, and is taken at its word only for a path in this set: a path a page made
// up (a script gone wrong, a link's page let in) never reaches a file or a folder. Thread-safe: the
// dialogs run as tasks, the checks on the main thread.
class PickedPaths {
 public:
  // `path` as the page receives it.
  void remember(std::string path);
  // Byte for byte one of the remembered paths.
  bool contains(std::string_view path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> paths_;
};

// run_cloud_action's "attachmentPath": none, or a file that one of the core's own file dialogs picked.
bool cloud_attachment_allowed(const PickedPaths& picked_files, const std::optional<std::string>& path);

// open_bulk_output_folder's "destDir": a folder that pick_bulk_output_folder answered in this process
// and that is still a folder now.
bool bulk_output_folder_allowed(const PickedPaths& picked_folders, std::string_view folder);

}  // namespace nuvra
