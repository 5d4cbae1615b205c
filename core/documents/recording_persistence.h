#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/documents/recording_key.h"
#include "core/documents/recording_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The recordings store and the recording files as the long recordings, their finalisation and the
// hub's commands write them. Lock order: the store's mutex is never held while a file's mutex is
// taken, and a file's mutex never while the store's is taken.

using RecordingsAccess = StoreHandle<RecordingStore>::Access;

// The folder of the recording files in the store's data folder.
std::filesystem::path recordings_folder(const StoreHandle<RecordingStore>& recordings);

// Saves the store under the caller's access. A success empties the set of unsaved recordings: their
// items are on disk now. A failure has recorded its notice and is answered as false only.
bool save_recordings_file(RecordingsAccess& access);

// The storage-issue retry of "recordings": "recordings store is not initialized", or
// "recordings save failed".
[[nodiscard]] std::expected<void, std::string> persist_recordings_store(
    StoreHandle<RecordingStore>& recordings);

// The first item with the identifier, when it is the recording of `key` (same file name).
const RecordingItem* find_recording(const RecordingStore& store, const RecordingKey& key);
RecordingItem* find_recording(RecordingStore& store, const RecordingKey& key);

// Where the first item with the identifier keeps its audio; none without a store, an item or a file
// name of the program's own.
std::optional<std::filesystem::path> recording_file_path(StoreHandle<RecordingStore>& recordings,
                                                         std::uint64_t id);

// A recording whose capture has ended and whose file is complete, about to become an item.
struct FinishedRecording {
  std::string file_name;
  std::uint64_t started_ts = 0;  // Unix seconds: the item's created_ts and its creation_log entry
  std::uint32_t duration_secs = 0;
};

struct AddedRecording {
  RecordingItem item;
  bool saved = false;
};

// Appends the recording's item (the next identifier, Legacy, no transcript), counts it among the
// recordings ever made and saves, under the store's mutex. A failed save adds "couldn't persist
// completed recording metadata" to the store's notices and puts the item into the unsaved set: its
// file stays plain. A saved item whose sealing waits for its transcription (`defer_encryption`) goes
// into the deferred set before the store is let go, so that no export seals the file first. None when
// the store was never opened or has no identifier left.
std::optional<AddedRecording> add_finished_recording(StoreHandle<RecordingStore>& recordings,
                                                     const FinishedRecording& recording,
                                                     bool defer_encryption);

// Seals a finished recording's plain file in place, under its file's mutex: the file is read whole
// and written back encrypted through a temporary file, so it is plain or sealed, never half of each.
// A file that is gone is left at that; a read that fails otherwise records "couldn't read completed
// recording for encryption: {error}" under the file's identity, a failed sealing its own notice, and
// the plain file stays. A file found sealed already (an export sealed it meanwhile) is left as it is.
// Once sealed, the item of `key` is marked EncryptedV1 and the store saved.
// `while_file_held` runs after the read and the sealing, whatever their outcome, still under the
// file's mutex.
void encrypt_recording_file(StoreHandle<RecordingStore>& recordings, const RecordingKey& key,
                            const std::function<void()>& while_file_held = {},
                            FileOperations& files = system_file_operations());

}  // namespace nuvra
