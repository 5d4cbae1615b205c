/*
 * Deletes the recording files one by one as the deletion step of a store reset, and refuses while
 * a recording is active. The control lock is taken first and kept throughout; each file's own
 * mutex is taken inside it, for the removal alone. A file that cannot be removed does not stop the
 * others.
 */
#include "recording_store_reset.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "recording_files.h"
#include "store_status.h"
#include "write_failure.h"

namespace nuvra {
namespace {

// Deletes the recording files and answers the first failure's text.
std::expected<void, std::string> delete_recording_files(const std::filesystem::path& folder,
                                                        FileOperations& files) {
  std::optional<std::string> first_failure;
  // Keeps the first error only; later ones are dropped.
  const auto remember = [&](std::error_code error) {
    if (!first_failure) first_failure = os_error_text(error);
  };

  // The names are gathered before anything is deleted, so deleting never disturbs the listing.
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  if (error) {
    // A folder that does not exist holds no recordings, so this counts as success.
    if (is_missing_file_error(error)) return {};
    return std::unexpected(os_error_text(error));
  }
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::string name = entry->path().filename().native();
    if (is_recording_file_name(name)) names.push_back(std::move(name));
  }
  // A listing that broke off is reported as a failure, yet the names gathered before it are still
  // deleted below.
  if (error) remember(error);

  for (const std::string& name : names) {
    const std::string identity = recording_identity(name);
    std::error_code removed;
    {
      const std::scoped_lock file_lock(recording_file_mutex(identity));
      removed = files.remove(folder / name);
    }
    if (removed) {
      remember(removed);
      continue;
    }
    // Reached only when the removal gave no error, and after the file mutex is released. A file
    // that could not be removed skips both calls.
    unlock_store(identity);
    clear_store_notices(identity);
  }
  if (first_failure) return std::unexpected(std::move(*first_failure));
  return {};
}

}  // namespace

StoreResetResult reset_recordings_store(StoreHandle<RecordingStore>& handle, RecordingControl& control,
                                        FileOperations& files) {
  // Held until the reset returns, so recording_active cannot change under this lock between the
  // check and the last deletion.
  const std::scoped_lock control_lock(control.lock);
  if (control.recording_active) {
    return std::unexpected(std::string("a recording is currently active — stop it before resetting"));
  }
  return reset_locked_store(
      handle, [&] { return delete_recording_files(handle.data_folder() / recordings_folder_name, files); });
}

}  // namespace nuvra
