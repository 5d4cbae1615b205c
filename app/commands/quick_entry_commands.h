#pragma once

#include <functional>
#include <string>

#include "app/actions/cards/card_services.h"

namespace nuvra {

// The bar's cloud quick-entry card opening and closing. While it is open the card keeps the keyboard:
// the start of a dictation leaves the bar focusable, as for an open confirmation card.

// Marks the card open and gives the bar the keyboard focus. Null.
std::string open_cloud_quick_entry_command(const CardServices& cards);

// Marks the card closed, stops the bar from taking the focus, and drops a pending attachment
// (`clear_attachment`, when there is a slot). Null.
std::string close_cloud_quick_entry_command(const CardServices& cards,
                                            const std::function<void()>& clear_attachment);

}  // namespace nuvra
