/*
 * Resets the templates store through the generic reset, with a callback that deletes the template
 * files. The naming object decides which files match and which identity belongs to each.
 */
#include "core/documents/template_store_reset.h"

#include "core/documents/stored_file_name.h"
#include "core/documents/template_file_name.h"
#include "core/stores/stored_files_cleanup.h"

namespace nuvra {
namespace {

// "{id}.{extension}", identity "template/{id}".
const StoredFileNaming stored_template_files{template_file_filter, [](std::string_view name) {
                                               // Dereferenced unchecked, so it may be called only
                                               // with names the filter has passed. The identity
                                               // comes from the number, not the text: "+7.txt"
                                               // gives "template/7".
                                               return template_identity(split_stored_file_name(name)->number);
                                             }};

}  // namespace

StoreResetResult reset_templates_store(StoreHandle<TemplateStore>& handle) {
  return reset_locked_store(handle, [&] {
    return delete_stored_files(handle.data_folder() / templates_folder_name, stored_template_files);
  });
}

}  // namespace nuvra
