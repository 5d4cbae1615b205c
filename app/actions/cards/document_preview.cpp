#include "app/actions/cards/document_preview.h"

#include <algorithm>
#include <optional>

#include "app/dictation/flowbar_events.h"

namespace nuvra {

void show_document_preview(const CardServices& services, std::uint64_t document_id) {
  std::optional<FlowbarDocumentPreview> preview;
  {
    // Looked up and counted in one hold of the lock: a document removed in between is neither
    // counted nor shown.
    auto documents = services.documents.access();
    if (!documents) return;
    DocumentStore& store = documents->record();
    const auto entry = std::find_if(store.items.begin(), store.items.end(),
                                    [&](const DocumentEntry& item) { return item.id == document_id; });
    if (entry == store.items.end()) return;
    preview = FlowbarDocumentPreview{entry->id, entry->name, entry->kind};
    ++store.lifetime_opened;
    store.open_log.push_back(services.clock.unix_seconds());
    (void)documents->save();  // reported by the store's notice; the count stays in memory
  }
  emit_flowbar_document_preview(services.windows, *preview);
}

}  // namespace nuvra
