#pragma once

#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// The people the user writes to, "contacts.json". What the file holds is kept as it is (an implausible
// address read from the file is written back unchanged), and two contacts may share a name. What the
// user types goes through add_contact_record and update_contact_record, which keep an address or a
// number only when it is worth storing (is_plausible_email, is_plausible_phone in contact_mentions.h).

struct ContactEntry {
  std::string name;  // the key for erasing and for finding a contact named in a sentence
  std::optional<std::string> email;
  std::optional<std::string> phone;  // for WhatsApp

  friend bool operator==(const ContactEntry&, const ContactEntry&) = default;
};

struct ContactStore {
  std::vector<ContactEntry> entries;  // in file order

  friend bool operator==(const ContactStore&, const ContactStore&) = default;
};

ContactStore default_contact_store();
// A contact as the file stores it and the pages show it: name, email, phone, an absent one as null.
nlohmann::ordered_json contact_entry_json(const ContactEntry& entry);
// An absent email or phone is written as null.
[[nodiscard]] std::expected<std::string, JsonError> serialize_contact_store(const ContactStore& store);
// `entries` and every contact's `name` are required; a null or absent email or phone reads as none.
[[nodiscard]] std::expected<ContactStore, JsonError> deserialize_contact_store(std::string_view text);

inline constexpr JsonStore<ContactStore> contacts_store{"contacts", contacts_file_name, default_contact_store,
                                                        serialize_contact_store, deserialize_contact_store};

// Never fails (json_store.h). `path` is the full path of "contacts.json".
ContactStore open_contacts_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_contacts_store(const ContactStore& store,
                                                                  const std::filesystem::path& path);

// Names are compared in ASCII letter case (ascii_case.h) and stored as sent, untrimmed. An e-mail
// address or phone number that is not plausible counts as not sent; a plausible one is stored as sent
// (surrounding white space included).

// Adds a contact. The first contact whose name equals `name` gets the sent address and number, each
// only when sent (an unsent one leaves the stored value), and keeps its spelling of the name; without
// one, the contact is appended as sent.
void add_contact_record(ContactStore& store, std::string_view name, const std::optional<std::string>& email,
                        const std::optional<std::string>& phone);

// Renames the first contact whose name equals `old_name` and sets both of its fields: an unsent address
// or number clears the stored one. When `new_name` belongs to another contact (the first one with it),
// that contact gets the fields, keeping its spelling of the name, and the renamed one is removed.
// False, changing nothing, when no contact is named `old_name`.
bool update_contact_record(ContactStore& store, std::string_view old_name, std::string_view new_name,
                           const std::optional<std::string>& email, const std::optional<std::string>& phone);

// Removes every contact whose name equals `name` in ASCII letter case (ascii_case.h): "ana lopez"
// removes "Ana Lopez", "JOSÉ" does not remove "José". True when one was removed.
bool erase_contact_entry(ContactStore& store, std::string_view name);

}  // namespace nuvra
