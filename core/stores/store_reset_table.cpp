/*
 * Builds the map from store name to reset action, keyed by the name in each handle's own
 * description.
 */
#include "core/stores/store_reset_table.h"

#include "core/documents/document_store_reset.h"
#include "core/documents/recording_store_reset.h"
#include "core/documents/template_store_reset.h"
#include "core/records/settings_store.h"

namespace nuvra {

StoreResetTable store_reset_table(const ResettableStores& stores) {
  // Adding a second handle with the same store name would silently replace the earlier entry.
  StoreResetTable table;
  add_store_reset(table, stores.notes);
  add_store_reset(table, stores.contacts);
  add_store_reset(table, stores.dictionary);
  add_store_reset(table, stores.usage_insights);
  add_store_reset(table, stores.documents, reset_documents_store);
  add_store_reset(table, stores.settings, reset_settings_store);
  add_store_reset(table, stores.snippets, reset_snippets_store);
  add_store_reset(table, stores.templates, reset_templates_store);
  add_store_reset(table, stores.tasks, reset_tasks_store);
  add_store_reset(table, stores.stats, reset_stats_store);
  add_store_reset(table, stores.cloud_history);
  // A lambda supplies the second argument, since table entries pass only the handle. It refers to
  // the control object itself, not to `stores`, so the control must outlive the table too.
  add_store_reset(table, stores.recordings,
                  [&control = stores.recording_control](StoreHandle<RecordingStore>& handle) {
                    return reset_recordings_store(handle, control);
                  });
  return table;
}

}  // namespace nuvra
