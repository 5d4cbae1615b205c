#pragma once

#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/crypto/bytes.h"
#include "core/documents/file_failure_kind.h"
#include "core/storage/file_operations.h"

namespace nuvra {

// The steps that importing a document and a template share: naming the picked file, reading it, and
// keeping its encrypted copy in the store's folder of the data folder.

// The picked file's name without its last extension ("Offer Letter" of "Offer Letter.DOCX"), or
// `fallback` when that is not UTF-8.
std::string picked_file_display_name(const std::filesystem::path& picked, std::string_view fallback);
// The text after the last dot of the picked file's name; none when it has none (".bashrc" has none)
// or it is not UTF-8.
std::optional<std::string> picked_file_extension(const std::filesystem::path& picked);

// The largest picked file that an import of a document or template, or a bulk CSV, reads: each is held
// whole in memory, and nothing a person keeps as a document, a template or a table of rows comes near.
inline constexpr std::uint64_t picked_file_max_bytes = 100ull * 1024 * 1024;

// The picked file's whole content, checked before it is read (FileOperations::read_picked_file with
// picked_file_max_bytes). What cannot be read, is not a regular file or is larger is SourceUnreadable,
// after a line on `log` that says which ("[kovi] picked file refused: ...").
[[nodiscard]] std::expected<Bytes, FileFailureKind> read_picked_source(const std::filesystem::path& picked,
                                                                       FileOperations& files,
                                                                       std::FILE* log = stderr);

// "{id}.{extension in ASCII lower case}": the name of a new stored copy in the store's folder.
std::string stored_copy_file_name(std::uint64_t id, std::string_view extension);

// The store's folder and its missing parents, owner-only. A failure is the kind of its class.
[[nodiscard]] std::expected<void, FileFailureKind> create_stored_files_folder(
    const std::filesystem::path& folder, FileOperations& files = system_file_operations());

// The copy sealed under its identity and written atomically (save_raw_file). A failure leaves no
// notice for the identity, since the caller is told directly, and is the kind of its class: a locked
// identity, a missing data key or a sealing failure are Unknown.
[[nodiscard]] std::expected<void, FileFailureKind> save_stored_copy(
    const std::filesystem::path& file, std::string_view identity, ByteView content,
    FileOperations& files = system_file_operations());

}  // namespace nuvra
