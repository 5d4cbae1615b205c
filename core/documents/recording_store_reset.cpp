/*
 * Ties the naming of recording files to the generic reset of a locked store. The check for a
 * running recording comes first, and the deletion is passed in as a callback, whose result
 * reset_locked_store receives.
 */
#include "core/documents/recording_store_reset.h"

#include <mutex>
#include <string>

#include "core/documents/recording_files.h"
#include "core/stores/stored_files_cleanup.h"

namespace nuvra {
namespace {

// "recording-{digits}.wav", identity "recording/recording-{digits}", each under its file's mutex.
const StoredFileNaming stored_recording_files{is_recording_file_name, recording_identity,
                                              recording_file_mutex};

}  // namespace

StoreResetResult reset_recordings_store(StoreHandle<RecordingStore>& handle, RecordingControl& control,
                                        FileOperations& files) {
  // Taken before the flag is read and held until the return, so the check's answer still holds
  // while the files are deleted.
  const std::scoped_lock control_lock(control.lock);
  if (control.recording_active) {
    return std::unexpected(std::string("a recording is currently active — stop it before resetting"));
  }
  return reset_locked_store(handle, [&] {
    return delete_stored_files(handle.data_folder() / recordings_folder_name, stored_recording_files, files);
  });
}

}  // namespace nuvra
