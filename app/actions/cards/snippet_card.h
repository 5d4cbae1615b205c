#pragma once

#include <string_view>

#include "app/actions/cards/card_services.h"

namespace nuvra {

// The snippet card: the selected text offered as a snippet's expansion, for the user to give the
// spoken trigger; saved with the snippets on confirm. No open flag; a refused confirm ends the card.

// The add-to-snippets command with the selection (empty when nothing was selected): an empty trigger
// and the text, untrimmed, as expansion.
void execute_add_to_snippets(const CardServices& services, std::string_view text);

// confirm_pending_snippet with the bar's fields: the trimmed trigger with the trimmed expansion (which
// may be empty) saved as a new snippet or as the new expansion of the trigger's (upsert_snippet). True
// once handed to the store, whatever the store did; false with no card pending or a blank trigger.
[[nodiscard]] bool confirm_pending_snippet(const CardServices& services, std::string_view trigger,
                                           std::string_view expansion);

// discard_pending_snippet: whether a card was pending.
bool discard_pending_snippet(const CardServices& services);

}  // namespace nuvra
