/*
 * Resetting the documents store runs the generic locked-store reset with one cleanup step of its
 * own, which deletes the stored document files and takes each one's identity from the number in
 * its name.
 */
#include "core/documents/document_store_reset.h"

#include "core/documents/document_file_name.h"
#include "core/documents/stored_file_name.h"

namespace nuvra {

const StoredFileNaming stored_document_files{is_document_file_name, [](std::string_view name) {
                                               // The split result is dereferenced unchecked, so
                                               // only a name that splits may reach this function.
                                               return document_identity(split_stored_file_name(name)->number);
                                             }};

StoreResetResult reset_documents_store(StoreHandle<DocumentStore>& handle) {
  return reset_locked_store(handle, [&] {
    return delete_stored_files(handle.data_folder() / documents_folder_name, stored_document_files);
  });
}

}  // namespace nuvra
