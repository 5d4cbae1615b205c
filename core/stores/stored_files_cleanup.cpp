/*
 * Goes through one folder without entering subfolders, deletes the files the naming accepts, and
 * clears the locked and notice entries of each deleted file. Failures along the way are reported
 * only after the walk ends, so an error result can still mean that some files are gone.
 */
#include "core/stores/stored_files_cleanup.h"

#include <optional>
#include <system_error>

#include "core/storage/write_failure.h"
#include "core/stores/store_status.h"
#include "core/text/utf8.h"

namespace nuvra {

std::expected<void, std::string> delete_stored_files(const std::filesystem::path& folder,
                                                     const StoredFileNaming& naming, FileOperations& files) {
  std::optional<std::string> first_failure;
  const auto remember = [&](std::error_code error) {
    // Later failures are dropped: if two deletions fail, the caller sees the first one's text.
    if (!first_failure) first_failure = os_error_text(error);
  };

  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  if (error) {
    if (is_missing_file_error(error)) return {};
    return std::unexpected(os_error_text(error));
  }
  const auto delete_if_stored = [&](const std::filesystem::path& path) {
    const std::string name = to_well_formed_utf8(path.filename().native());
    if (!naming.is_stored_file_name(name)) return;
    const std::string identity = naming.identity_of(name);
    std::error_code removed;
    if (naming.file_mutex == nullptr) {
      removed = files.remove(path);
    } else {
      // Held for the removal alone and released before the status calls below, so no status mutex
      // is taken inside the file's mutex.
      const std::scoped_lock file_lock(naming.file_mutex(identity));
      removed = files.remove(path);
    }
    // Leaving here keeps a file that could not be deleted in the locked set, with its notices.
    if (removed) return remember(removed);
    unlock_store(identity);
    clear_store_notices(identity);
  };
  while (entry != std::filesystem::directory_iterator()) {
    delete_if_stored(entry->path());
    // An entry that cannot be read ends the listing: the iterator cannot step past it.
    if (entry.increment(error); error) {
      remember(error);
      break;
    }
  }

  if (first_failure) return std::unexpected(std::move(*first_failure));
  return {};
}

}  // namespace nuvra
