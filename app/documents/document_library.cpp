/*
 * Keeps imported documents as two parts that must agree: an entry in the store and an encrypted
 * file named after the entry's identifier. An import writes the file before it adds the entry, and
 * a removal saves the store without the entry before it deletes the file, so a failure between the
 * steps does not leave a saved entry pointing at a file that was never written. Reading copies the
 * entry, then loads the file with the store's lock released, and may go back to the store to
 * update the entry's format.
 */
#include "app/documents/document_library.h"

#include <algorithm>
#include <utility>

#include "app/documents/store_entries.h"
#include "app/documents/stored_copy.h"
#include "core/documents/document_content.h"
#include "core/documents/document_file_name.h"
#include "core/documents/name_lookup.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/stores/store_arithmetic.h"
#include "core/stores/store_status.h"

namespace nuvra {

std::filesystem::path documents_folder(const StoreHandle<DocumentStore>& documents) {
  return documents.data_folder() / documents_folder_name;
}

std::expected<DocumentEntry, FileFailureKind> import_document_file(StoreHandle<DocumentStore>& documents,
                                                                   const Clock& clock, std::string name,
                                                                   const std::filesystem::path& source,
                                                                   FileOperations& files) {
  // "Report.PDF" gives "PDF" and then a kind, while "notes" has no extension and so no kind. Both
  // cases are settled before the source is read, so an unsupported file costs no read.
  const std::optional<std::string> extension = picked_file_extension(source);
  const std::optional<DocumentKind> kind = extension ? document_kind_of_extension(*extension) : std::nullopt;
  if (!kind) return std::unexpected(FileFailureKind::UnsupportedFileType);
  const auto content = read_picked_source(source, files);
  if (!content) return std::unexpected(content.error());
  const std::filesystem::path folder = documents_folder(documents);
  if (auto created = create_stored_files_folder(folder, files); !created)
    return std::unexpected(created.error());

  // Held from the choice of the identifier to the save of the store, so two imports never share one.
  auto access = documents.access();
  if (!access) return std::unexpected(FileFailureKind::Unknown);
  DocumentStore& store = access->record();
  const std::optional<std::uint64_t> id = next_record_id(store.items);
  if (!id) return std::unexpected(FileFailureKind::Unknown);
  // Built before the copy is written because the copy's path comes from its file_name: identifier
  // 7 with "PDF" gives "7.pdf". It says EncryptedV1 because save_stored_copy seals what it writes.
  DocumentEntry entry{*id,   std::move(name),      stored_copy_file_name(*id, *extension),
                      *kind, clock.unix_seconds(), StorageFormat::EncryptedV1};
  // Returning here leaves the store as it was, so the identifier is not used up by a failed copy.
  if (auto saved = save_stored_copy(folder / entry.file_name, document_identity(*id), *content, files);
      !saved) {
    return std::unexpected(saved.error());
  }
  store.items.push_back(entry);
  (void)access->save();  // a failure is the store's notice; the document is kept
  return entry;
}

std::optional<DocumentEntry> find_document_by_id(StoreHandle<DocumentStore>& documents, std::uint64_t id) {
  return copy_stored_entry(documents, id);
}

std::optional<DocumentEntry> find_document_by_name(StoreHandle<DocumentStore>& documents,
                                                   std::string_view query) {
  auto found =
      documents.read([query](const DocumentStore& store) { return find_document_by_name(store, query); });
  // The outer optional is empty when the store could not be read, the inner one when no name
  // matched; callers see both as none.
  return found ? *found : std::nullopt;
}

bool rename_document(StoreHandle<DocumentStore>& documents, std::uint64_t id, std::string name) {
  return rename_stored_entry(documents, id, std::move(name));
}

bool remove_document(StoreHandle<DocumentStore>& documents, std::uint64_t id, FileOperations& files) {
  // From here on the work uses the removed copy, since the store no longer holds the entry its
  // identity and path come from.
  const std::optional<DocumentEntry> removed = take_saved_entry(documents, id);
  if (!removed) return false;
  const std::string identity = document_identity(removed->id);
  unlock_store(identity);
  clear_store_notices(identity);
  if (const auto path = document_file_path(documents_folder(documents), *removed)) (void)files.remove(*path);
  return true;
}

std::optional<std::string> document_content(StoreHandle<DocumentStore>& documents, std::uint64_t id) {
  const std::optional<DocumentEntry> entry = find_document_by_id(documents, id);
  if (!entry) return std::nullopt;
  const std::optional<std::filesystem::path> path = document_file_path(documents_folder(documents), *entry);
  if (!path) return std::nullopt;
  // The last argument tells the loader whether the entry says the file is encrypted, and the
  // status tells what was found.
  const LoadedRawFile loaded =
      load_raw_file(*path, document_identity(id), entry->storage_format == StorageFormat::EncryptedV1);
  switch (loaded.status) {
    case RawFileLoadStatus::Missing:
    case RawFileLoadStatus::Failed: return std::nullopt;
    case RawFileLoadStatus::Decrypted:
    // In both cases the file on disk is now encrypted, so a Legacy entry must be brought in line
    // before the next read. This takes the lock anew, and the entry may be gone by then.
    case RawFileLoadStatus::PlaintextMigrated: mark_entry_encrypted(documents, id); break;
    // The file is still plain, so the entry stays Legacy, yet its content is returned like the
    // others.
    case RawFileLoadStatus::PlaintextUnchanged: break;
  }
  return document_content_text(entry->kind, entry->file_name, loaded.content);
}

}  // namespace nuvra
