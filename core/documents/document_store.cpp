/*
 * Converts the document store between its in-memory form and pretty-printed JSON, and opens and
 * saves it through the shared JSON store functions. Reading goes from the text to the store record
 * and from there to each entry, and writing builds the same nesting in reverse. A field added to
 * one direction needs its counterpart in the other, under the same key.
 */
#include "core/documents/document_store.h"

#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// Each field here has a default, so an object lacking them all still reads as a store with no
// items, a zero count and an empty log.
[[nodiscard]] std::expected<DocumentStore, JsonError> read_document_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  DocumentStore store;
  store.items = fields.defaulted("items", read_array_of(deserialize_document_entry), {});
  store.lifetime_opened = fields.defaulted("lifetime_opened", read_u64, 0);
  store.open_log = fields.defaulted("open_log", read_array_of(read_u64), {});
  // The result goes out through finish together with the reader's outcome, so a new field has to
  // be read above this line.
  return fields.finish(std::move(store));
}

}  // namespace

DocumentStore default_document_store() { return {}; }

// An ordered object keeps insertion order, so the order of these assignments is the order of the
// keys in the file.
nlohmann::ordered_json document_entry_json(const DocumentEntry& entry) {
  Json json = Json::object();
  json["id"] = entry.id;
  json["name"] = entry.name;
  json["file_name"] = entry.file_name;
  json["kind"] = std::string(json_enum_name(document_kind_json_names, entry.kind));
  json["added_ts"] = entry.added_ts;
  json["storage_format"] = std::string(json_enum_name(storage_format_json_names, entry.storage_format));
  return json;
}

std::expected<DocumentEntry, JsonError> deserialize_document_entry(const JsonNode& node) {
  JsonRecordReader fields(node);
  DocumentEntry entry;
  entry.id = fields.required("id", read_u64);
  entry.name = fields.required("name", read_string);
  entry.file_name = fields.required("file_name", read_string);
  entry.kind = fields.required("kind", deserialize_document_kind);
  entry.added_ts = fields.required("added_ts", read_u64);
  // The only entry field that may be absent: an entry without it reads as Legacy. Writing puts the
  // key in each time, so such an entry gains it at the next save.
  entry.storage_format =
      fields.defaulted("storage_format", deserialize_storage_format, StorageFormat::Legacy);
  return fields.finish(std::move(entry));
}

// Gives the enum reader the same shape as the other readers, so that it can be passed by name to
// the record reader.
std::expected<DocumentKind, JsonError> deserialize_document_kind(const JsonNode& node) {
  return read_enum(document_kind_json_names)(node);
}

std::expected<std::string, JsonError> serialize_documents_store(const DocumentStore& store) {
  Json items = Json::array();
  for (const DocumentEntry& entry : store.items) items.push_back(document_entry_json(entry));
  Json json = Json::object();
  json["items"] = std::move(items);
  json["lifetime_opened"] = store.lifetime_opened;
  json["open_log"] = Json(store.open_log);
  return write_json_pretty(json);
}

std::expected<DocumentStore, JsonError> deserialize_documents_store(std::string_view text) {
  return read_json_text(text, read_document_store);
}

// Answers a plain store and has no error result for the caller to check, whereas saving reports
// failure through its return value.
DocumentStore open_documents_store(const std::filesystem::path& path) {
  return open_json_store(documents_store, path);
}

std::expected<void, StoreError> save_documents_store(const DocumentStore& store,
                                                     const std::filesystem::path& path) {
  return save_json_store(documents_store, store, path);
}

}  // namespace nuvra
