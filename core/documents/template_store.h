#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/json_enum.h"
#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/storage/storage_format.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// The user's document templates, "templates.json": DOCX or plain-text files with named placeholders,
// kept in the data folder's "templates" folder, each sealed under the identity "template/{id}"
// (encrypted_raw_file.h).

enum class TemplateKind : std::uint8_t {
  Docx,  // placeholders are replaced inside the Word document's XML parts
  Text,  // placeholders are replaced in the UTF-8 text
};
inline constexpr JsonEnumNames<TemplateKind, 2> template_kind_json_names{{"docx", "text"}};

// Values by placeholder name. The pairs carry no order, in memory or in the file.
using TemplateValues = std::map<std::string, std::string>;

struct TemplateEntry {
  std::uint64_t id = 0;
  std::string name;  // shown to the user and matched by the spoken fill-out command
  // The stored file in the templates folder, "{id}.{extension}". Read from the file, so untrusted:
  // reach the file only through template_file_path (template_file_name.h).
  std::string file_name;
  std::string original_file_name;  // the imported file's name, or "{name}.txt" for typed text
  TemplateKind kind = TemplateKind::Docx;
  std::vector<std::string> variables;          // distinct placeholder names, in order of first appearance
  std::uint64_t added_ts = 0;                  // Unix seconds
  TemplateValues last_values;                  // of the last successful single fill
  std::vector<TemplateValues> last_bulk_rows;  // of the last bulk generation, in row order
  StorageFormat storage_format = StorageFormat::Legacy;

  friend bool operator==(const TemplateEntry&, const TemplateEntry&) = default;
};

struct TemplateStore {
  std::vector<TemplateEntry> items;  // in the order added
  // Documents generated from templates and their times: removing a template lowers neither.
  std::uint64_t lifetime_generated = 0;
  std::vector<std::uint64_t> generated_log;

  friend bool operator==(const TemplateStore&, const TemplateStore&) = default;
};

TemplateStore default_template_store();
// One entry as the store and the pages write it: "id", "name", "file_name", "original_file_name",
// "kind", "variables", "added_ts", "last_values", "last_bulk_rows", "storage_format".
nlohmann::ordered_json template_entry_json(const TemplateEntry& entry);
// Every key is written; the values' maps as objects.
[[nodiscard]] std::expected<std::string, JsonError> serialize_templates_store(const TemplateStore& store);
// The store's three keys are optional. An entry needs every key but "last_values", "last_bulk_rows"
// (empty) and "storage_format" (Legacy). No key takes null; a placeholder name given twice in one map
// keeps its last value. One bad entry fails the whole store.
[[nodiscard]] std::expected<TemplateStore, JsonError> deserialize_templates_store(std::string_view text);

inline constexpr JsonStore<TemplateStore> templates_store{"templates", templates_file_name,
                                                          default_template_store, serialize_templates_store,
                                                          deserialize_templates_store};

// Never fails (json_store.h). `path` is the full path of "templates.json".
TemplateStore open_templates_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_templates_store(const TemplateStore& store,
                                                                   const std::filesystem::path& path);

// Counts `count` generated documents: adds them to the lifetime count, which holds at the largest
// value instead of wrapping round, and logs `now` (Unix seconds) once for each.
void count_generated_documents(TemplateStore& store, std::size_t count, std::uint64_t now);

}  // namespace nuvra
