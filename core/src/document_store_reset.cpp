/*
 * Resets the documents store through reset_locked_store, with a deletion step built from the
 * documents folder, its file-name test and its identity function.
 */
#include "document_store_reset.h"

#include "document_file_name.h"
#include "stored_files_cleanup.h"

namespace nuvra {

StoreResetResult reset_documents_store(StoreHandle<DocumentStore>& handle) {
  return reset_locked_store(handle, [&] {
    return delete_stored_files(handle.data_folder() / documents_folder_name, is_document_file_name,
                               document_identity);
  });
}

}  // namespace nuvra
