#pragma once

#include <string_view>

#include "app/actions/cards/card_services.h"

namespace nuvra {

// The dictionary card: the selected text offered as a word the speech engine mishears, for the user
// to give its mishearing and correct spelling; saved in the dictionary on confirm. No open flag; a
// refused confirm ends the card.

// The add-to-dictionary command with the selection (empty when nothing was selected): both fields
// start as the text, untrimmed.
void execute_add_to_dictionary(const CardServices& services, std::string_view text);

// confirm_pending_dictionary_entry with the bar's fields: the trimmed correct spelling with the
// trimmed mishearing, none when that is blank or the same word in other ASCII letter case, added to
// the dictionary (upsert_dictionary_entry). True once handed to the store, whatever the store did;
// false with no card pending or a blank correct spelling.
[[nodiscard]] bool confirm_pending_dictionary_entry(const CardServices& services, std::string_view mishear,
                                                    std::string_view correct);

// discard_pending_dictionary_entry: whether a card was pending.
bool discard_pending_dictionary_entry(const CardServices& services);

}  // namespace nuvra
