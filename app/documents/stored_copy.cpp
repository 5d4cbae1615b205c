/*
 * Checks a picked file, reads it, and writes its sealed copy, turning each failure into a
 * FileFailureKind the caller can return as it is. None of it touches a store's entries: callers
 * choose the identifier and identity, create the folder before saving into it, and add the entry
 * afterwards.
 */
#include "app/documents/stored_copy.h"

#include <system_error>
#include <utility>

#include "core/runtime/log_line.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/stores/store_status.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"

namespace nuvra {

std::string picked_file_display_name(const std::filesystem::path& picked, std::string_view fallback) {
  const std::string stem = picked.stem().native();
  // A file name on disk is raw bytes and need not be UTF-8, so it is checked before it becomes a
  // display name.
  return is_well_formed_utf8(stem) ? stem : std::string(fallback);
}

std::optional<std::string> picked_file_extension(const std::filesystem::path& picked) {
  const std::string extension = picked.extension().native();
  // The extension still has its dot here: "a.PDF" gives ".PDF" and returns "PDF" with its case
  // kept, while "a." gives "." alone, which is too short and counts as none.
  if (extension.size() < 2 || !is_well_formed_utf8(extension)) return std::nullopt;
  return extension.substr(1);
}

std::expected<Bytes, FileFailureKind> read_picked_source(const std::filesystem::path& picked,
                                                         FileOperations& files, std::FILE* log) {
  auto content = files.read_picked_file(picked, picked_file_max_bytes);
  if (content) return std::move(*content);
  // The path stays out of the log: its names are the user's.
  const std::error_code error = content.error();
  if (error == std::errc::file_too_large) {
    write_log_line(log, "[kovi] picked file refused: larger than 100 MiB");
  } else if (error == std::errc::invalid_argument) {
    write_log_line(log, "[kovi] picked file refused: not a regular file");
  } else {
    write_log_line(log, "[kovi] picked file refused: " + error.message());
  }
  // The caller gets the same kind for all three causes; the log line alone tells them apart.
  return std::unexpected(FileFailureKind::SourceUnreadable);
}

std::string stored_copy_file_name(std::uint64_t id, std::string_view extension) {
  std::string name = std::to_string(id) + ".";
  // Lowered here and not when picked, so "DOCX" under identifier 12 is stored as "12.docx".
  for (const char c : extension) name += ascii_lower(c);
  return name;
}

std::expected<void, FileFailureKind> create_stored_files_folder(const std::filesystem::path& folder,
                                                                FileOperations& files) {
  if (const std::error_code error = files.create_directories(folder)) {
    return std::unexpected(file_failure_of_write(classify_write_error(WriteError::from_os(error))));
  }
  return {};
}

std::expected<void, FileFailureKind> save_stored_copy(const std::filesystem::path& file,
                                                      std::string_view identity, ByteView content,
                                                      FileOperations& files) {
  auto saved = save_raw_file(file, identity, content, files);
  if (saved) return {};
  // Clears what the identity may have gathered during the failed save, as no entry will exist for
  // it.
  clear_store_notices(identity);
  return std::unexpected(file_failure_of_store_error(saved.error()));
}

}  // namespace nuvra
