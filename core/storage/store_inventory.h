#pragma once

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace nuvra {

// What of the data folder may hold data sealed with the data key. Start-up asks before it creates a
// new key (a key made while such data is present would leave that data unreadable for good), and the
// reset of all local data asks again after deleting, before it deletes the key. The answers lean to
// yes: whatever cannot be accounted for counts as encrypted data.

// The twelve JSON stores' files in the data folder, in this fixed order: canvas.json, todos.json,
// contacts.json, snippets.json, documents.json, templates.json, recordings.json, stats.json,
// dictionary.json, cloud_history.json, settings.json, usage_insights.json.
std::vector<std::filesystem::path> store_file_paths(const std::filesystem::path& data_folder);

// Whether a stored file's name has its owner's form (document_file_name.h, template_file_name.h,
// recording_files.h).
using StoredFileNameTest = bool (*)(std::string_view name);

// Whether the folder of stored files may hold encrypted data or files its index does not account for:
// - an index file that is missing lists nothing; one that cannot be read, is not UTF-8 or not JSON
//   answers yes; otherwise it lists the "file_name" strings of its top-level "items" array;
// - a folder that does not exist answers no; a folder that cannot be listed answers its error;
// - each entry: a failure to read it answers the error; an encrypted file answers yes; a file whose
//   name passes the test but is not listed answers yes; names that fail the test are passed over.
// Otherwise no. Nothing is written.
[[nodiscard]] std::expected<bool, std::error_code> list_encrypted_raw_files(
    const std::filesystem::path& folder, const std::filesystem::path& index_file,
    StoredFileNameTest name_test);

// Whether any store file is encrypted, or the documents, templates or recordings folder (in that order)
// may hold encrypted data by list_encrypted_raw_files. The first yes or error ends the search; a
// missing store file is not encrypted.
[[nodiscard]] std::expected<bool, std::error_code> encrypted_data_exists(
    const std::filesystem::path& data_folder);

}  // namespace nuvra
