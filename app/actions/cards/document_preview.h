#pragma once

#include <cstdint>

#include "app/actions/cards/card_services.h"

namespace nuvra {

// Shows a stored reference document in the bar's preview and counts it as opened (documents.json
// saved; a failed save is only the store's notice). A document that does not exist, or no longer
// does, shows nothing and counts nothing, and so does a documents store that is not open. The bar's
// focus is left alone: the preview's own commands give and take it.
void show_document_preview(const CardServices& services, std::uint64_t document_id);

}  // namespace nuvra
