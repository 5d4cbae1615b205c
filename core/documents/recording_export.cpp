/*
 * Exporting a recording goes through three separate steps: its key and format are copied out of
 * the store, its file is read under the file's mutex, and the store is taken again if the item may
 * need its encrypted mark. The store and file locks are never held together, so the item can
 * change or vanish between the steps. The last step therefore looks it up again by key.
 */
#include "core/documents/recording_export.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "core/documents/recording_files.h"
#include "core/documents/recording_key.h"
#include "core/documents/recording_persistence.h"
#include "core/storage/encrypted_raw_file.h"

namespace nuvra {

std::optional<Bytes> export_recording_file(StoreHandle<RecordingStore>& recordings, std::uint64_t id,
                                           FileOperations& files) {
  struct Found {
    RecordingKey key;
    StorageFormat format;
  };
  auto found = recordings.read([id](const RecordingStore& store) -> std::optional<Found> {
    const auto item = std::ranges::find(store.items, id, &RecordingItem::id);
    if (item == store.items.end()) return std::nullopt;
    return Found{{item->id, item->file_name}, item->storage_format};
  });
  // Two levels can be empty: the outer one when the store gave no reading, the inner one when no
  // item has the identifier.
  if (!found || !*found) return std::nullopt;
  const RecordingKey& key = (*found)->key;
  const std::optional<std::filesystem::path> path =
      stored_recording_path(recordings_folder(recordings), key.file_name);
  if (!path) return std::nullopt;
  const std::string identity = recording_identity(key.file_name);

  // The lambda bounds the file's mutex: it is released on return, before the store is accessed
  // below.
  LoadedRawFile loaded = [&]() -> LoadedRawFile {
    // The sets are looked at under the file's mutex: the finalisation seals a deferred file and takes
    // it out of its set under that mutex too, so a file found in a set is still plain.
    const std::scoped_lock file_lock(recording_file_mutex(identity));
    if (unsaved_recordings().contains(key) || deferred_encryption_recordings().contains(key)) {
      auto content = files.read_file(*path);
      if (!content) return {RawFileLoadStatus::Failed, {}};
      return {RawFileLoadStatus::PlaintextUnchanged, std::move(*content)};
    }
    // The format copied earlier tells the loader whether the file is expected to be sealed.
    return load_raw_file(*path, identity, (*found)->format == StorageFormat::EncryptedV1, files);
  }();
  switch (loaded.status) {
    case RawFileLoadStatus::Decrypted:
    case RawFileLoadStatus::PlaintextMigrated: {
      // If the item was removed meanwhile, or another recording now has its identifier, nothing is
      // marked, but the audio already read is still returned.
      if (auto access = recordings.access(); access && find_recording(access->record(), key) != nullptr) {
        // An item already EncryptedV1 makes the mark return false, so an ordinary export does not
        // write the store. A failed save does not fail the export either.
        if (mark_recording_encrypted(access->record(), key.id)) (void)save_recordings_file(*access);
      }
      return std::move(loaded.content);
    }
    case RawFileLoadStatus::PlaintextUnchanged: return std::move(loaded.content);
    case RawFileLoadStatus::Missing:
    case RawFileLoadStatus::Failed: break;
  }
  return std::nullopt;
}

}  // namespace nuvra
