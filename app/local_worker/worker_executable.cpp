/*
 * Builds the list of folders that may hold the worker program and picks the first folder where it
 * exists.
 */
#include "app/local_worker/worker_executable.h"

#include <system_error>


namespace nuvra {

std::vector<std::filesystem::path> worker_search_folders(const std::filesystem::path& own_folder) {
  std::vector<std::filesystem::path> folders{own_folder, own_folder / "bin", own_folder / "resources" / "bin",
                                             own_folder / ".." / "Resources" / "bin"};
#ifdef NUVRA_DEVELOPMENT_WORKER_FOLDER
  folders.emplace_back(NUVRA_DEVELOPMENT_WORKER_FOLDER);
#endif
  return folders;
}

std::optional<std::filesystem::path> find_worker_executable(std::span<const std::filesystem::path> folders) {
  for (const auto& folder : folders) {
    // An empty folder would leave just the program's name, a relative path looked up in the
    // current working directory.
    if (folder.empty()) continue;
    auto candidate = folder / worker_executable_name;
    std::error_code error;
    // The error code overload passes over a folder that cannot be examined instead of throwing.
    if (std::filesystem::exists(candidate, error)) return candidate;
  }
  return std::nullopt;
}

}  // namespace nuvra
