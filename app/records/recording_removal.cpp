/*
 * Removes one recording in two stages: the item under the store's mutex, then the file under its
 * own. The file is touched only after the shortened list has been saved, so a failed save can be
 * undone by putting the item back.
 */
#include "app/records/recording_removal.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/documents/recording_files.h"
#include "core/documents/recording_persistence.h"
#include "core/stores/store_status.h"

namespace nuvra {

bool remove_recording(StoreHandle<RecordingStore>& recordings, std::uint64_t id, FileOperations& files) {
  std::optional<RecordingItem> removed;
  {
    auto access = recordings.access();
    if (!access) return false;
    removed = take_recording_item(access->record(), id);
    // An unknown identifier returns before the save, so the stored file is not rewritten for
    // nothing.
    if (!removed) return false;
    if (!save_recordings_file(*access)) {
      push_recording_item(access->record(), std::move(*removed));
      clear_write_failure_notices(recordings_store.name);
      add_store_notice(recordings_store.name, "couldn't persist recording removal — deletion aborted");
      return false;
    }
  }
  // The store's mutex is released by now, so a slow deletion does not hold up other users of the
  // store.
  const std::optional<std::filesystem::path> path =
      stored_recording_path(recordings_folder(recordings), removed->file_name);
  if (!path) return true;  // no file of ours was ever written under that name
  const std::string identity = recording_identity(removed->file_name);
  {
    const std::scoped_lock file_lock(recording_file_mutex(identity));
    (void)files.remove(*path);
  }
  unlock_store(identity);
  clear_store_notices(identity);
  return true;
}

}  // namespace nuvra
