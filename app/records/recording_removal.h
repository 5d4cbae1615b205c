#pragma once

#include <cstdint>

#include "core/documents/recording_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The hub's removal of one recording: its item leaves the store and, once the store is saved, its
// file is deleted under the file's mutex (a failure, a file already gone included, is ignored) and
// its identity leaves the locked set with its notices. When the save fails the item goes back, last
// in the list, the file stays, and the store's write-failure notice gives way to "couldn't persist
// recording removal — deletion aborted". False for an unknown identifier, a store never opened or a
// failed save.
bool remove_recording(StoreHandle<RecordingStore>& recordings, std::uint64_t id,
                      FileOperations& files = system_file_operations());

}  // namespace nuvra
