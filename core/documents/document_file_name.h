#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/documents/document_store.h"
#include "core/storage/file_names.h"

namespace nuvra {

// pdf is a PDF; png, jpg, jpeg, heic, heif and webp are images; compared in ASCII letter case.
// Anything else, the empty extension included, is no document.
std::optional<DocumentKind> document_kind_of_extension(std::string_view extension);

// Whether a name in the documents folder is a stored document's: a stored file name
// (stored_file_name.h) with a document extension. "12.PDF" is one; "12.txt", "a.pdf", ".pdf" and a
// temporary file of an atomic write (its name begins with a dot) are not.
bool is_document_file_name(std::string_view name);

// "document/{id}": the envelope identity of the document's stored file and its name in the locked
// and notice sets.
std::string document_identity(std::uint64_t id);

// The entry's stored file in the documents folder. A file name read from the store is trusted only
// when it is a document file name, which also makes it one plain path component; anything else is
// a missing file, never to be opened or deleted.
std::optional<std::filesystem::path> document_file_path(const std::filesystem::path& documents_folder,
                                                        const DocumentEntry& entry);

}  // namespace nuvra
