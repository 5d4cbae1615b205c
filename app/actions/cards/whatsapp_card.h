#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/actions/cards/card_services.h"
#include "core/records/contact_store.h"
#include "core/stores/store_handle.h"
#include "core/text_rules/contact_mentions.h"

namespace nuvra {

// The WhatsApp card: a message from a spoken or typed command, shown in the bar for the user to edit,
// and handed to WhatsApp on confirm with the chat and the text filled in; the user sends it there.
// Every card shown counts as a WhatsApp message drafted; confirming counts nothing.

// The blank WhatsApp command: the text, trimmed, becomes the message, to nobody yet.
void execute_blank_whatsapp(const CardServices& services, std::string_view text);

// The WhatsApp-to command: the text names a contact with a phone number and may carry the message
// after the name. A contact that is named but has no number gets "That contact doesn't have a
// WhatsApp number saved"; no contact (or the contacts store not open), "Error: Couldn't find that
// contact".
void execute_blank_whatsapp_to(const CardServices& services, std::string_view text);

// The contact with a phone number that the text names, with the message after the name; the rules of
// find_contact_for_email with phone numbers for addresses.
std::optional<ContactMention> find_contact_for_whatsapp(StoreHandle<ContactStore>& contacts,
                                                        std::string_view text);

// Puts the card in the WhatsApp slot, counts the draft, and shows it with the bar focused.
void show_whatsapp_confirm(const CardServices& services, PendingWhatsapp card);

// Opens a WhatsApp link; a "whatsapp:" link only when the desktop has a program for it ("no handler
// registered for whatsapp: links"). The error otherwise is "could not open " and the link.
[[nodiscard]] std::expected<void, std::string> open_whatsapp_link(const CardServices& services,
                                                                  std::string_view link);

// confirm_pending_whatsapp with the bar's (possibly edited) number and message: the WhatsApp program's
// link, else the web send page, and "Opened in WhatsApp — press Enter to send". Otherwise the failure
// text for the command's rejection: "Nothing staged to send" with no card pending; "Enter a phone
// number first" for a blank number (the card put back, no status); "no phone number" for one without
// digits, or the web page's error when neither link opens (the card put back, the error on the bar).
[[nodiscard]] std::expected<void, std::string> confirm_pending_whatsapp(const CardServices& services,
                                                                        std::string_view to_phone,
                                                                        std::string_view body);

// discard_pending_whatsapp: whether a card was pending.
bool discard_pending_whatsapp(const CardServices& services);

}  // namespace nuvra
