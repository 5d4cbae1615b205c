#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/documents/document_store.h"
#include "core/documents/file_failure_kind.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// The user's reference documents: each an entry of the documents store and an encrypted copy of its
// file in the data folder's documents folder. Every operation takes the store's lock for its read or
// change; a store never opened answers as an empty one.

// The data folder's documents folder.
std::filesystem::path documents_folder(const StoreHandle<DocumentStore>& documents);

// Adds the file as a document named `name`, its kind by its extension (document_kind_of_extension):
// the copy is written as "{id}.{extension in lower case}" under the next identifier, all under the
// store's lock, and documents.json is saved (a failed save is only the store's notice).
[[nodiscard]] std::expected<DocumentEntry, FileFailureKind> import_document_file(
    StoreHandle<DocumentStore>& documents, const Clock& clock, std::string name,
    const std::filesystem::path& source, FileOperations& files = system_file_operations());

std::optional<DocumentEntry> find_document_by_id(StoreHandle<DocumentStore>& documents, std::uint64_t id);
// The spoken or typed name's document (name_lookup.h).
std::optional<DocumentEntry> find_document_by_name(StoreHandle<DocumentStore>& documents,
                                                   std::string_view query);

// Whether the document exists; its name becomes the text exactly as given.
bool rename_document(StoreHandle<DocumentStore>& documents, std::uint64_t id, std::string name);

// Whether the document was removed: its entry leaves the store, and once the store is saved its
// identity leaves the locked set with its notices and its file is deleted (a failure is ignored).
// When the save fails the entry goes back where it was and the file stays.
bool remove_document(StoreHandle<DocumentStore>& documents, std::uint64_t id,
                     FileOperations& files = system_file_operations());

// The document's content as the pages display it (document_content.h); none when it does not exist
// or its file is missing or cannot be read or decrypted. A Legacy file read while the data key is
// there is encrypted in place, and its entry then says EncryptedV1.
std::optional<std::string> document_content(StoreHandle<DocumentStore>& documents, std::uint64_t id);

}  // namespace nuvra
