#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// The people the user writes to, "contacts.json". The store checks nothing: any strings are kept as
// they are (an implausible address read from the file is written back unchanged), and two contacts
// may share a name. Whether an address or number is worth storing is judged where the user types it
// (contact_mentions.h).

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

// Removes every contact whose name equals `name` in ASCII letter case (ascii_case.h): "ana lopez"
// removes "Ana Lopez", "JOSÉ" does not remove "José". True when one was removed.
bool erase_contact_entry(ContactStore& store, std::string_view name);

}  // namespace nuvra
