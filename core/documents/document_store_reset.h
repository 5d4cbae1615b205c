#pragma once

#include "core/documents/document_store.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"
#include "core/stores/stored_files_cleanup.h"

namespace nuvra {

// The documents folder's stored files: "{id}.{extension}", identity "document/{id}".
extern const StoredFileNaming stored_document_files;

// Resets a locked documents store (store_reset.h): deletes every stored document file of the data
// folder's documents folder, releasing each deleted file's identity, then writes an empty
// "documents.json" and unlocks the store. A file that cannot be deleted does not stop the others;
// the first failure is the answer, with the store left locked and its file untouched.
[[nodiscard]] StoreResetResult reset_documents_store(StoreHandle<DocumentStore>& handle);

}  // namespace nuvra
