#include "app/actions/document_actions.h"

#include <optional>
#include <string>
#include <utility>

#include "app/actions/action_status.h"
#include "app/actions/cards/document_preview.h"
#include "core/documents/name_lookup.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// The entry the name finds, copied under the store's lock, which is let go before anything is shown.
template <class Store, class Find>
auto find_stored_entry(StoreHandle<Store>& handle, std::string_view name, Find find)
    -> decltype(find(std::declval<const Store&>(), name)) {
  auto found = handle.read([&](const Store& store) { return find(store, name); });
  if (!found) return std::nullopt;
  return *found;
}

}  // namespace

void execute_show_document(const DocumentActionServices& services, std::string_view name) {
  const CardServices& cards = services.cards;
  const std::optional<DocumentEntry> document =
      find_stored_entry(cards.documents, trim_white_space(name), find_document_by_name);
  if (!document) {
    emit_status_pair(cards.windows,
                     in_language(cards.spanish, "Error: Couldn't find that document",
                                 "Error: no se encontró ese documento"),
                     false);
    return;
  }
  show_document_preview(cards, document->id);
}

void execute_fill_out_template(const DocumentActionServices& services, std::string_view name) {
  const CardServices& cards = services.cards;
  const std::optional<TemplateEntry> found =
      find_stored_entry(services.templates, trim_white_space(name), find_template_by_name);
  if (!found) {
    emit_status_pair(cards.windows,
                     in_language(cards.spanish, "Error: Couldn't find that template",
                                 "Error: no se encontró esa plantilla"),
                     false);
    return;
  }
  if (services.show_main_window) services.show_main_window();
  cards.windows.emit(hub_window_label, hub_open_template_event,
                     "{\"template_id\":" + std::to_string(found->id) + "}");
}

}  // namespace nuvra
