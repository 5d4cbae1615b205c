#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/records/contact_store.h"

namespace nuvra {

// Finding the contact a spoken e-mail or WhatsApp command names, and the message that follows the
// name: "Ana, I'm running late", "José dile que ya voy". Contacts are taken in store order.

struct ContactMention {
  ContactEntry contact;  // a copy of the matched contact
  std::string message;   // what follows the name; may be empty
};

// The comparison form of a name or a spoken text: trimmed, lower-cased, the Spanish and common
// Western accents folded (á à â ä to a, é è ê ë to e, í ì î ï to i, ó ò ô ö to o, ú ù û ü to u, ñ to
// n; ç, ã, å and others stay), other letters and digits kept, white space kept as it is (runs are
// not collapsed), everything else dropped: "  José-Luis O'Brien " gives "joseluis obrien".
std::string fold_name(std::string_view text);

// The first contact whose folded name equals the folded `name`.
std::optional<ContactEntry> find_contact_by_name(std::span<const ContactEntry> contacts,
                                                 std::string_view name);

// The contact a text names, in one of two forms:
// - comma form, "Ana, María te llama": the part before the first comma names the contact (the first
//   one with that folded name) and the rest, trimmed, is the message, when it is not empty;
// - otherwise prefix form, "Ana María hola": the text begins with a contact's name, followed by at
//   least one character that is not a letter or digit. The longest name wins, and between names of
//   one length the contact that comes later. The name is measured in characters of the text as
//   written, so names with punctuation match as spoken ("O'Brien hola", "Mary-Jane, hola"). The
//   message is the rest without its leading punctuation and white space.
// Any contact may match.
std::optional<ContactMention> match_contact_mention(std::span<const ContactEntry> contacts,
                                                    std::string_view text);
// Only contacts with an e-mail address may match, in both forms.
std::optional<ContactMention> match_contact_mention_with_email(std::span<const ContactEntry> contacts,
                                                               std::string_view text);
// Only contacts with a phone number may match, in both forms.
std::optional<ContactMention> match_contact_mention_with_phone(std::span<const ContactEntry> contacts,
                                                               std::string_view text);

// Whether a typed address is worth storing. Surrounding white space is ignored; the rest must hold
// exactly one "@" with something before it, and a domain after it that contains a full stop but
// neither begins nor ends with one; no white space and no control character anywhere, since the
// address ends up in a mailto: link.
bool is_plausible_email(std::string_view text);

// Whether a typed phone number is worth storing: 8 to 15 ASCII digits, whatever stands between them.
bool is_plausible_phone(std::string_view text);

}  // namespace nuvra
