#pragma once

#include <functional>
#include <string_view>

#include "app/actions/cards/card_services.h"
#include "core/documents/template_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

inline constexpr std::string_view hub_open_template_event = "kovi://hub/open-template";

// What the spoken or typed document and template commands reach: the cards (the document preview,
// the bar's statuses, the documents store, the language), the templates store and the hub.
struct DocumentActionServices {
  const CardServices& cards;
  StoreHandle<TemplateStore>& templates;
  // Shows the hub and gives it the focus.
  std::function<void()> show_main_window;
};

// Shows the stored document the name finds (fold-matched, then without white space) in the bar's
// preview; else "Error: Couldn't find that document". A store that is not open finds nothing.
void execute_show_document(const DocumentActionServices& services, std::string_view name);

// Opens the template the name finds in the hub's fill-in form: shows the hub, then sends it
// "kovi://hub/open-template" {"template_id"}; else "Error: Couldn't find that template".
void execute_fill_out_template(const DocumentActionServices& services, std::string_view name);

}  // namespace nuvra
