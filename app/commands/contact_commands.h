#pragma once

#include <expected>
#include <string>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/contact_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The hub's contacts commands (contact_records.h). Each answers the JSON text of its reply; the
// arguments are read by key from the call's arguments object, and a missing or mistyped one is the
// argument error, with nothing changed. `email` and `phone` are a string, or null or absent for none;
// an implausible one counts as none. While the store is not initialised the list is empty, the add and
// remove commands answer null and the update false.

// Every contact in stored order as {"name","email","phone"}, an absent field as null.
std::string get_contacts_command(StoreHandle<ContactStore>& contacts);
// `name` string, `email`, `phone`: null.
[[nodiscard]] std::expected<std::string, JsonError> add_contact_command(StoreHandle<ContactStore>& contacts,
                                                                        const JsonNode& arguments);
// `name` string: null.
[[nodiscard]] std::expected<std::string, JsonError> remove_contact_command(
    StoreHandle<ContactStore>& contacts, const JsonNode& arguments);
// `oldName`, `newName` strings, `email`, `phone` (none clears the stored one): whether a contact named
// `oldName` existed.
[[nodiscard]] std::expected<std::string, JsonError> update_contact_command(
    StoreHandle<ContactStore>& contacts, const JsonNode& arguments);

}  // namespace nuvra
