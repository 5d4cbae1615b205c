/*
 * Turns the template list into JSON text and back, and gives both directions to the generic JSON
 * store for opening and saving. Reading goes from the text to the store's record and on to each
 * entry; writing builds the entries first and then wraps them. Both sides spell out the same keys,
 * so a key changed on one must change on the other.
 */
#include "core/documents/template_store.h"

#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/stores/store_arithmetic.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

[[nodiscard]] std::expected<TemplateEntry, JsonError> read_template_entry(const JsonNode& node) {
  JsonRecordReader fields(node);
  TemplateEntry entry;
  entry.id = fields.required("id", read_u64);
  entry.name = fields.required("name", read_string);
  entry.file_name = fields.required("file_name", read_string);
  entry.original_file_name = fields.required("original_file_name", read_string);
  entry.kind = fields.required("kind", read_enum(template_kind_json_names));
  entry.variables = fields.required("variables", read_array_of(read_string));
  entry.added_ts = fields.required("added_ts", read_u64);
  entry.last_values = fields.defaulted("last_values", read_map_of(read_string), {});
  entry.last_bulk_rows = fields.defaulted("last_bulk_rows", read_array_of(read_map_of(read_string)), {});
  entry.storage_format =
      fields.defaulted("storage_format", deserialize_storage_format, StorageFormat::Legacy);
  // The reads above return plain values, so a failed field shows only here: the entry must not be
  // used before finish has judged it.
  return fields.finish(std::move(entry));
}

[[nodiscard]] std::expected<TemplateStore, JsonError> read_template_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  TemplateStore store;
  // Each missing key falls back to an empty list or zero, so the text "{}" reads as the default
  // store.
  store.items = fields.defaulted("items", read_array_of(read_template_entry), {});
  store.lifetime_generated = fields.defaulted("lifetime_generated", read_u64, 0);
  store.generated_log = fields.defaulted("generated_log", read_array_of(read_u64), {});
  return fields.finish(std::move(store));
}

}  // namespace

TemplateStore default_template_store() { return {}; }

nlohmann::ordered_json template_entry_json(const TemplateEntry& entry) {
  // Starts as an explicit array because a default Json value is null: an entry without rows must
  // write [], as the reader refuses null for this key.
  Json rows = Json::array();
  for (const TemplateValues& row : entry.last_bulk_rows) rows.push_back(Json(row));
  Json json = Json::object();
  // The ordered JSON type keeps keys as they are inserted, so the order of these assignments is
  // the order in the output.
  json["id"] = entry.id;
  json["name"] = entry.name;
  json["file_name"] = entry.file_name;
  json["original_file_name"] = entry.original_file_name;
  // Uses the same name table as the reader, so a written kind reads back as itself.
  json["kind"] = std::string(json_enum_name(template_kind_json_names, entry.kind));
  json["variables"] = Json(entry.variables);
  json["added_ts"] = entry.added_ts;
  json["last_values"] = Json(entry.last_values);
  json["last_bulk_rows"] = std::move(rows);
  json["storage_format"] = std::string(json_enum_name(storage_format_json_names, entry.storage_format));
  return json;
}

std::expected<std::string, JsonError> serialize_templates_store(const TemplateStore& store) {
  Json items = Json::array();
  for (const TemplateEntry& entry : store.items) items.push_back(template_entry_json(entry));
  Json json = Json::object();
  json["items"] = std::move(items);
  json["lifetime_generated"] = store.lifetime_generated;
  json["generated_log"] = Json(store.generated_log);
  return write_json_pretty(json);
}

std::expected<TemplateStore, JsonError> deserialize_templates_store(std::string_view text) {
  // Names the two places whose keys are placeholder names instead of fixed fields. The paths
  // repeat the keys used by the readers above and must change with them. Built once, on the first
  // call.
  static const StrictJsonOptions options{{"items[*].last_values", "items[*].last_bulk_rows[*]"}};
  return read_json_text(text, read_template_store, options);
}

TemplateStore open_templates_store(const std::filesystem::path& path) {
  return open_json_store(templates_store, path);
}

std::expected<void, StoreError> save_templates_store(const TemplateStore& store,
                                                     const std::filesystem::path& path) {
  return save_json_store(templates_store, store, path);
}

void count_generated_documents(TemplateStore& store, std::size_t count, std::uint64_t now) {
  // The count comes from the file and may already be near the top: it stays there rather than wrap
  // round to a small number, since nothing lowers a lifetime count.
  store.lifetime_generated = saturating_add(store.lifetime_generated, count);
  // Adds `count` copies of `now`: 3 documents at 500 append 500, 500, 500. The log grows by the
  // full count even when the total is held at its largest value.
  store.generated_log.insert(store.generated_log.end(), count, now);
}

}  // namespace nuvra
