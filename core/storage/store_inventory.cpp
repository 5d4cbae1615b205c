#include "core/storage/store_inventory.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "core/documents/document_file_name.h"
#include "core/documents/recording_files.h"
#include "core/documents/template_file_name.h"
#include "core/json/strict_json.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/storage/encrypted_store_file.h"
#include "core/storage/file_names.h"
#include "core/storage/file_operations.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

using ListedNames = std::set<std::string, std::less<>>;

// The names an index store lists, or none when its file is there but says nothing we can trust: then
// every stored file counts as unaccounted for.
std::optional<ListedNames> read_listed_names(const std::filesystem::path& index_file) {
  auto bytes = system_file_operations().read_file(index_file);
  if (!bytes) {
    if (is_missing_file_error(bytes.error())) return ListedNames{};
    return std::nullopt;
  }
  const std::string_view text = as_text_view(*bytes);
  if (!is_well_formed_utf8(text)) return std::nullopt;  // an encrypted index among others
  auto json = parse_strict_json(text);
  if (!json) return std::nullopt;

  ListedNames names;
  if (!json->is_object()) return names;
  const auto items = json->find("items");
  if (items == json->end() || !items->is_array()) return names;
  for (const nlohmann::json& item : *items) {
    if (!item.is_object()) continue;
    const auto file_name = item.find("file_name");
    if (file_name != item.end() && file_name->is_string()) names.insert(file_name->get<std::string>());
  }
  return names;
}

}  // namespace

std::vector<std::filesystem::path> store_file_paths(const std::filesystem::path& data_folder) {
  // This order is part of what a reset of all local data does: it deletes them one by one in it.
  std::vector<std::filesystem::path> paths;
  for (const std::string_view name :
       {notes_file_name, tasks_file_name, contacts_file_name, snippets_file_name, documents_file_name,
        templates_file_name, recordings_file_name, stats_file_name, dictionary_file_name,
        cloud_history_file_name, settings_file_name, usage_insights_file_name}) {
    paths.push_back(data_folder / name);
  }
  return paths;
}

std::expected<bool, std::error_code> list_encrypted_raw_files(const std::filesystem::path& folder,
                                                              const std::filesystem::path& index_file,
                                                              StoredFileNameTest name_test) {
  const std::optional<ListedNames> listed = read_listed_names(index_file);
  if (!listed) return true;

  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    if (is_missing_file_error(error)) return false;
    return std::unexpected(error);
  }
  for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
    const std::filesystem::path& path = entries->path();
    const auto encrypted = is_encrypted_raw_file(path);
    if (!encrypted) return std::unexpected(encrypted.error());
    if (*encrypted) return true;
    // A name that is not UTF-8 can pass none of the tests, which accept ASCII names only, so the raw
    // bytes are tested as they are.
    const std::string name = path.filename().native();
    if (name_test(name) && !listed->contains(name)) return true;
  }
  if (error) return std::unexpected(error);
  return false;
}

std::expected<bool, std::error_code> encrypted_data_exists(const std::filesystem::path& data_folder) {
  for (const std::filesystem::path& path : store_file_paths(data_folder)) {
    const auto encrypted = is_encrypted_store_file(path);
    if (!encrypted || *encrypted) return encrypted;
  }
  const struct {
    std::string_view folder;
    std::string_view index_file;
    StoredFileNameTest name_test;
  } stored_files[] = {
      {documents_folder_name, documents_file_name, is_document_file_name},
      {templates_folder_name, templates_file_name, template_file_filter},
      {recordings_folder_name, recordings_file_name, is_recording_file_name},
  };
  for (const auto& files : stored_files) {
    const auto found =
        list_encrypted_raw_files(data_folder / files.folder, data_folder / files.index_file, files.name_test);
    if (!found || *found) return found;
  }
  return false;
}

}  // namespace nuvra
