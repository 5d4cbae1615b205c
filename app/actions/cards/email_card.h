#pragma once

#include <optional>
#include <string_view>

#include "app/actions/cards/card_services.h"
#include "core/records/contact_store.h"
#include "core/stores/store_handle.h"
#include "core/text_rules/contact_mentions.h"

namespace nuvra {

// The e-mail card: a draft composed from a spoken or typed command (or a reply drafted from the
// selection), shown in the bar for the user to edit, and opened as a mailto: draft in the user's mail
// program on confirm. Every card shown counts as an e-mail drafted; confirming counts nothing.

// The blank e-mail command: the text (empty when the command stood alone) becomes the message of a
// draft to nobody.
void execute_blank_email(const CardServices& services, std::string_view text);

// The e-mail-to command: the text names a contact who has an e-mail address and may carry the
// message after the name. "Error: Couldn't find that contact" when there is none such (also for a
// contact without an address, and while the contacts store is not open).
void execute_blank_email_to(const CardServices& services, std::string_view text);

// The contact with an e-mail address that the text names, with the message after the name: a mention
// in the text, else the whole trimmed text as a contact's name (with an empty message). Nothing while
// the contacts store is not open.
std::optional<ContactMention> find_contact_for_email(StoreHandle<ContactStore>& contacts,
                                                     std::string_view text);

// Puts the card in the e-mail slot, counts the draft, and shows it with the bar focused.
void show_email_confirm(const CardServices& services, PendingEmail card);

// confirm_pending_email with the bar's (possibly edited) fields. Opens the mailto: draft and says
// "Opened in your mail app": true. A body whose full link would pass 1800 bytes goes to the clipboard
// and the link goes without it. False with no card pending; false with the card put back when no
// address is left in `to_email` or one has no "@" (no status), when the clipboard refuses a long body
// or the draft cannot be opened (with the error on the bar).
[[nodiscard]] bool confirm_pending_email(const CardServices& services, std::string_view to_email,
                                         std::string_view subject, std::string_view body);

// discard_pending_email: whether a card was pending.
bool discard_pending_email(const CardServices& services);

}  // namespace nuvra
