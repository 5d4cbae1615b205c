#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/json_enum.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/storage/file_names.h"
#include "core/storage/storage_format.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// The user's reference documents, "documents.json": PDF files and images kept in the data folder's
// "documents" folder, each sealed under the identity "document/{id}" (encrypted_raw_file.h).

enum class DocumentKind : std::uint8_t { Pdf, Image };
inline constexpr JsonEnumNames<DocumentKind, 2> document_kind_json_names{{"pdf", "image"}};

struct DocumentEntry {
  std::uint64_t id = 0;  // unique in the store
  std::string name;      // shown to the user and matched against spoken names
  // The stored file in the documents folder, "{id}.{extension}". Read from the file, so untrusted:
  // reach the file only through document_file_path (document_file_name.h).
  std::string file_name;
  DocumentKind kind = DocumentKind::Pdf;
  std::uint64_t added_ts = 0;  // Unix seconds
  StorageFormat storage_format = StorageFormat::Legacy;

  friend bool operator==(const DocumentEntry&, const DocumentEntry&) = default;
};

struct DocumentStore {
  std::vector<DocumentEntry> items;  // in the order added
  // Openings of any document and their times: removing a document lowers neither.
  std::uint64_t lifetime_opened = 0;
  std::vector<std::uint64_t> open_log;

  friend bool operator==(const DocumentStore&, const DocumentStore&) = default;
};

DocumentStore default_document_store();
// One entry as the store and the pages write it: "id", "name", "file_name", "kind", "added_ts",
// "storage_format".
nlohmann::ordered_json document_entry_json(const DocumentEntry& entry);
// Every key is written, storage_format included.
[[nodiscard]] std::expected<std::string, JsonError> serialize_documents_store(const DocumentStore& store);
// The store's three keys are optional; an entry needs every key but "storage_format", which defaults
// to Legacy. No key takes null, and one bad entry fails the whole store.
[[nodiscard]] std::expected<DocumentStore, JsonError> deserialize_documents_store(std::string_view text);
[[nodiscard]] std::expected<DocumentEntry, JsonError> deserialize_document_entry(const JsonNode& node);
// Exactly "pdf" or "image".
[[nodiscard]] std::expected<DocumentKind, JsonError> deserialize_document_kind(const JsonNode& node);

inline constexpr JsonStore<DocumentStore> documents_store{"documents", documents_file_name,
                                                          default_document_store, serialize_documents_store,
                                                          deserialize_documents_store};

// Never fails (json_store.h). `path` is the full path of "documents.json".
DocumentStore open_documents_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_documents_store(const DocumentStore& store,
                                                                   const std::filesystem::path& path);

}  // namespace nuvra
