/*
 * Finished recordings enter the store here, and their files are sealed afterwards. Adding an item
 * and saving it happen under one store access, which also decides whether the file joins the
 * unsaved or the deferred set. Sealing works on the file under its own mutex, lets that go, and
 * only then takes the store to mark the item. Successful saves have to go through
 * save_recordings_file, or the unsaved set would keep items that are already on disk.
 */
#include "core/documents/recording_persistence.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "core/documents/recording_files.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/storage/file_names.h"
#include "core/storage/write_failure.h"
#include "core/stores/store_arithmetic.h"
#include "core/stores/store_status.h"

namespace nuvra {

namespace {

bool is_sealed_raw_content(const Bytes& content) {
  // The size test keeps std::equal from reading past the end of a short or empty file. Only the
  // header is compared, so a match does not prove that the content can be decrypted.
  return content.size() >= raw_file_header.size() &&
         std::equal(raw_file_header.begin(), raw_file_header.end(), content.begin());
}

}  // namespace

std::filesystem::path recordings_folder(const StoreHandle<RecordingStore>& recordings) {
  return recordings.data_folder() / recordings_folder_name;
}

bool save_recordings_file(RecordingsAccess& access) {
  if (!access.save()) return false;
  // The caller's access still holds the store here. add_finished_recording inserts into this set
  // under the same access, so no key can slip in between the save and the clearing and be lost.
  unsaved_recordings().clear();
  return true;
}

std::expected<void, std::string> persist_recordings_store(StoreHandle<RecordingStore>& recordings) {
  auto access = recordings.access();
  if (!access) return std::unexpected(std::move(access.error().text));
  if (!save_recordings_file(*access)) return std::unexpected(std::string("recordings save failed"));
  return {};
}

std::optional<AddedRecording> add_finished_recording(StoreHandle<RecordingStore>& recordings,
                                                     const FinishedRecording& recording,
                                                     bool defer_encryption) {
  auto access = recordings.access();
  if (!access) return std::nullopt;
  RecordingStore& store = access->record();
  // The identifier is settled before anything changes, so running out of them leaves the items,
  // the counter and the log as they were.
  const std::optional<std::uint64_t> id = next_record_id(store.items);
  if (!id) return std::nullopt;
  // The item starts as Legacy because its file is still plain; encrypt_recording_file or an export
  // changes that once the file is sealed.
  RecordingItem item{
      *id,         recording.started_ts, recording.duration_secs, recording.file_name, StorageFormat::Legacy,
      std::nullopt};
  store.items.push_back(item);
  // The counter stays at its maximum instead of wrapping to 0.
  store.lifetime_created = saturating_add(store.lifetime_created, 1);
  store.creation_log.push_back(recording.started_ts);
  const RecordingKey key{item.id, item.file_name};
  const bool saved = save_recordings_file(*access);
  if (!saved) {
    add_store_notice(recordings_store.name, "couldn't persist completed recording metadata");
    // The item is not rolled back: it stays in memory, so the next successful save writes it and
    // empties the set.
    unsaved_recordings().insert(key);
  } else if (defer_encryption) {
    // An unsaved item is not added here even when deferral was asked for; the unsaved set already
    // keeps its file plain.
    deferred_encryption_recordings().insert(key);
  }
  return AddedRecording{std::move(item), saved};
}

const RecordingItem* find_recording(const RecordingStore& store, const RecordingKey& key) {
  const auto item = std::ranges::find(store.items, key.id, &RecordingItem::id);
  // Only the first item with the identifier is considered: if its file name differs, the search
  // does not go on to a later duplicate.
  if (item == store.items.end() || item->file_name != key.file_name) return nullptr;
  return &*item;
}

RecordingItem* find_recording(RecordingStore& store, const RecordingKey& key) {
  // Casting const away is valid because the store was passed as non-const; as_const only selects
  // the other overload and avoids endless recursion.
  return const_cast<RecordingItem*>(find_recording(std::as_const(store), key));
}

std::optional<std::filesystem::path> recording_file_path(StoreHandle<RecordingStore>& recordings,
                                                         std::uint64_t id) {
  auto path = recordings.read([&](const RecordingStore& store) -> std::optional<std::filesystem::path> {
    const auto item = std::ranges::find(store.items, id, &RecordingItem::id);
    if (item == store.items.end()) return std::nullopt;
    return stored_recording_path(recordings_folder(recordings), item->file_name);
  });
  return path ? *path : std::nullopt;
}

void encrypt_recording_file(StoreHandle<RecordingStore>& recordings, const RecordingKey& key,
                            const std::function<void()>& while_file_held, FileOperations& files) {
  // An unacceptable file name gives no path. Reading and sealing are then skipped, but the
  // callback still runs under the mutex.
  const std::optional<std::filesystem::path> path =
      stored_recording_path(recordings_folder(recordings), key.file_name);
  const std::string identity = recording_identity(key.file_name);
  bool sealed = false;
  {
    const std::scoped_lock file_lock(recording_file_mutex(identity));
    if (path) {
      auto content = files.read_file(*path);
      // This test must come under the same lock as the write below, or an export could seal the
      // file between the two.
      if (content && is_sealed_raw_content(*content)) {
        // Sealed meanwhile (an export of a Legacy item seals it on the way): sealing it again would
        // hide the audio behind two envelopes.
        sealed = true;
      } else if (content) {
        sealed = save_raw_file(*path, identity, *content, files).has_value();
      } else if (!is_missing_file_error(content.error())) {
        add_store_notice(
            identity, "couldn't read completed recording for encryption: " + os_error_text(content.error()));
      }
    }
    // Running the callback before the mutex is released means no other holder of it can touch the
    // file between the sealing and the callback.
    if (while_file_held) while_file_held();
  }
  if (!sealed) return;
  auto access = recordings.access();
  // The store was not held during the sealing, so the item may have been removed since; the full
  // key keeps the mark off a newer recording with the same identifier.
  if (!access || find_recording(access->record(), key) == nullptr) return;
  // A failed save leaves the mark in memory, where a later save of the store can still write it.
  if (mark_recording_encrypted(access->record(), key.id)) (void)save_recordings_file(*access);
}

}  // namespace nuvra
