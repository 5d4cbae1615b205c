#pragma once

#include "core/documents/recording_control.h"
#include "core/documents/recording_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"

namespace nuvra {

// The reset of a locked recordings store (store_reset.h), holding the recording control's lock
// throughout so no recording starts or stops meanwhile. Refused with "a recording is currently active
// — stop it before resetting" while one runs. Before the fresh store is written it deletes every
// file of the data folder's recordings folder named like a recording file (recording_files.h; a
// missing folder holds none), each under its file's mutex, and unlocks and clears the notices of
// each deleted file's identity. Other files stay. A file that cannot be deleted does not stop the
// others; the first failure (or a failure to list the folder) fails the reset with its text and
// leaves the store locked, with the files already deleted gone.
//
// Lock order: the control's lock, the store's mutex, then one file's mutex at a time. No one waits
// for the store's mutex while holding a file's mutex, so holding both here cannot deadlock.
[[nodiscard]] StoreResetResult reset_recordings_store(StoreHandle<RecordingStore>& handle,
                                                      RecordingControl& control,
                                                      FileOperations& files = system_file_operations());

}  // namespace nuvra
