#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/storage/storage_format.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// The list of the user's long recordings, "recordings.json" under the store name "recordings". The
// audio lies beside it in the recordings folder (recording_files.h), plain or sealed as
// `storage_format` says. The operations below are plain functions on the record: the caller holds
// the store's handle, passes the current time (Unix seconds) and saves. Each acts on the first item
// with the identifier (a damaged file may hold one twice).

struct RecordingItem {
  std::uint64_t id = 0;
  std::uint64_t created_ts = 0;  // Unix seconds when the recording started; expiry counts from it
  std::uint32_t duration_secs = 0;
  // The audio file's name in the recordings folder, as stored: untrusted, reach the file only
  // through stored_recording_path (recording_files.h).
  std::string file_name;
  StorageFormat storage_format = StorageFormat::Legacy;
  std::optional<std::string> transcript;

  friend bool operator==(const RecordingItem&, const RecordingItem&) = default;
};

struct RecordingStore {
  std::vector<RecordingItem> items;  // in the order appended; a put-back item stands last
  // Recordings ever finished and their start times: removal and expiry lower neither.
  std::uint64_t lifetime_created = 0;
  std::vector<std::uint64_t> creation_log;

  friend bool operator==(const RecordingStore&, const RecordingStore&) = default;
};

RecordingStore default_recording_store();
// Every key is written; an absent transcript as null.
[[nodiscard]] std::expected<std::string, JsonError> serialize_recording_store(const RecordingStore& store);
// The store's three keys are optional and refuse null. An item needs "id", "created_ts",
// "duration_secs" (32 bits) and "file_name"; "storage_format" defaults to Legacy (null refused),
// "transcript" to none (null allowed).
[[nodiscard]] std::expected<RecordingStore, JsonError> deserialize_recording_store(std::string_view text);

inline constexpr JsonStore<RecordingStore> recordings_store{
    "recordings", recordings_file_name, default_recording_store, serialize_recording_store,
    deserialize_recording_store};

// Never fails (json_store.h). `path` is the full path of "recordings.json".
RecordingStore open_recordings_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_recordings_store(const RecordingStore& store,
                                                                    const std::filesystem::path& path);

// Records that the item's file has been sealed in place. True only when the first item with the
// identifier was Legacy: the caller saves only then.
bool mark_recording_encrypted(RecordingStore& store, std::uint64_t id);

// Moves out, in list order, every item whose `created_ts` + `retention` <= `now`; no retention
// (indefinite) expires nothing, and an item whose expiry lies beyond 64 bits never expires. The
// counters stay.
std::vector<RecordingItem> prune_expired_recordings(RecordingStore& store, std::uint64_t now,
                                                    std::optional<std::uint64_t> retention);

// Moves the first item with the identifier out; the counters stay.
std::optional<RecordingItem> take_recording_item(RecordingStore& store, std::uint64_t id);

// Appends an item, unchecked: puts back what was taken or pruned when the following save failed.
void push_recording_item(RecordingStore& store, RecordingItem item);

}  // namespace nuvra
