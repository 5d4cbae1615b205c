/*
 * The recordings store is converted to and from JSON here, and its item list gets a few in-memory
 * changes. Opening and saving hand these converters to the generic JSON store through the
 * recordings_store description. The functions that change items neither lock nor save: a caller
 * has to hold the store and write it afterwards. They also leave the lifetime counter and creation
 * log alone, so removing recordings does not rewrite the history.
 */
#include "core/documents/recording_store.h"

#include <algorithm>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/stores/store_arithmetic.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// The fields are read without an error check between them, and the outcome is known only from
// finish. Nothing may act on the item's values before that.
[[nodiscard]] std::expected<RecordingItem, JsonError> read_recording_item(const JsonNode& node) {
  JsonRecordReader fields(node);
  RecordingItem item;
  item.id = fields.required("id", read_u64);
  item.created_ts = fields.required("created_ts", read_u64);
  item.duration_secs = fields.required("duration_secs", read_u32);
  item.file_name = fields.required("file_name", read_string);
  // An entry written without this key counts as a plain file, so it must not default to
  // EncryptedV1.
  item.storage_format = fields.defaulted("storage_format", deserialize_storage_format, StorageFormat::Legacy);
  item.transcript = fields.optional("transcript", read_string);
  return fields.finish(std::move(item));
}

// All three keys have defaults, so an empty object reads as an empty store.
[[nodiscard]] std::expected<RecordingStore, JsonError> read_recording_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  RecordingStore store;
  store.items = fields.defaulted("items", read_array_of(read_recording_item), {});
  store.lifetime_created = fields.defaulted("lifetime_created", read_u64, 0);
  store.creation_log = fields.defaulted("creation_log", read_array_of(read_u64), {});
  return fields.finish(std::move(store));
}

}  // namespace

RecordingStore default_recording_store() { return {}; }

std::expected<std::string, JsonError> serialize_recording_store(const RecordingStore& store) {
  Json items = Json::array();
  for (const RecordingItem& item : store.items) {
    // ordered_json keeps the keys in the order they are assigned, so reordering these lines
    // changes the written file.
    Json json = Json::object();
    json["id"] = item.id;
    json["created_ts"] = item.created_ts;
    json["duration_secs"] = item.duration_secs;
    json["file_name"] = item.file_name;
    json["storage_format"] = json_enum_name(storage_format_json_names, item.storage_format);
    // A recording without a transcript still gets the key, with null as its value, unlike an empty
    // transcript, which is written as an empty string.
    json["transcript"] = json_or_null(item.transcript);
    items.push_back(std::move(json));
  }
  Json json = Json::object();
  json["items"] = std::move(items);
  json["lifetime_created"] = store.lifetime_created;
  json["creation_log"] = Json(store.creation_log);
  return write_json_pretty(json);
}

std::expected<RecordingStore, JsonError> deserialize_recording_store(std::string_view text) {
  return read_json_text(text, read_recording_store);
}

RecordingStore open_recordings_store(const std::filesystem::path& path) {
  return open_json_store(recordings_store, path);
}

std::expected<void, StoreError> save_recordings_store(const RecordingStore& store,
                                                      const std::filesystem::path& path) {
  return save_json_store(recordings_store, store, path);
}

// True means that the item really changed, which callers use to decide whether to save. A second
// call for the same item returns false, as does an unknown identifier.
bool mark_recording_encrypted(RecordingStore& store, std::uint64_t id) {
  const auto item = std::ranges::find(store.items, id, &RecordingItem::id);
  if (item == store.items.end() || item->storage_format != StorageFormat::Legacy) return false;
  item->storage_format = StorageFormat::EncryptedV1;
  return true;
}

std::vector<RecordingItem> prune_expired_recordings(RecordingStore& store, std::uint64_t now,
                                                    std::optional<std::uint64_t> retention) {
  // No retention means that recordings are kept without limit, which differs from a retention of
  // 0: that one is still passed on to the expiry check.
  if (!retention) return {};
  // Expired items leave the store and are handed to the caller, whose only record of their file
  // names is then this result; no file is deleted here.
  return move_out_expired(store.items, &RecordingItem::created_ts, now, *retention);
}

std::optional<RecordingItem> take_recording_item(RecordingStore& store, std::uint64_t id) {
  const auto item = std::ranges::find(store.items, id, &RecordingItem::id);
  if (item == store.items.end()) return std::nullopt;
  // The item must be moved out before the erase, which shifts later items into its place and
  // invalidates the iterator. The remaining items keep their order.
  RecordingItem taken = std::move(*item);
  store.items.erase(item);
  return taken;
}

// The item goes to the end with the identifier it carries, without a check for duplicates. Unlike
// add_finished_recording, this does not count it as newly made, so putting back a taken item
// leaves lifetime_created unchanged.
void push_recording_item(RecordingStore& store, RecordingItem item) {
  store.items.push_back(std::move(item));
}

}  // namespace nuvra
