#pragma once

#include "core/documents/template_store.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"

namespace nuvra {

// Resets a locked templates store (store_reset.h): deletes every stored template file of the data
// folder's templates folder, releasing each deleted file's identity, then writes an empty
// "templates.json" and unlocks the store. A file that cannot be deleted does not stop the others;
// the first failure is the answer, with the store left locked and its file untouched.
[[nodiscard]] StoreResetResult reset_templates_store(StoreHandle<TemplateStore>& handle);

}  // namespace nuvra
