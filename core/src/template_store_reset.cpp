/*
 * Resets the templates store by handing reset_locked_store a step that deletes the template files
 * in the handle's data folder.
 */
#include "template_store_reset.h"

#include "stored_files_cleanup.h"
#include "template_file_name.h"

namespace nuvra {

StoreResetResult reset_templates_store(StoreHandle<TemplateStore>& handle) {
  return reset_locked_store(handle, [&] {
    return delete_stored_files(handle.data_folder() / templates_folder_name, template_file_filter,
                               template_identity);
  });
}

}  // namespace nuvra
