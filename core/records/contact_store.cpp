/*
 * Converts the contact list to and from JSON and applies the user's additions, renames and
 * removals to it in memory. Additions and renames filter the address and number through the
 * plausibility helpers, while reading from a file does not. Adding and renaming act on the first
 * contact with a matching name, but erasing takes out every match. The caller saves afterwards to
 * keep a change.
 */
#include "core/records/contact_store.h"

#include <algorithm>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/text/ascii_case.h"
#include "core/text_rules/contact_mentions.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

[[nodiscard]] std::expected<ContactEntry, JsonError> read_contact_entry(const JsonNode& node) {
  JsonRecordReader fields(node);
  ContactEntry entry;
  entry.name = fields.required("name", read_string);
  entry.email = fields.optional("email", read_string);
  entry.phone = fields.optional("phone", read_string);
  return fields.finish(std::move(entry));
}

// Unlike a contact's address or number, the list itself must be present: an empty object is an
// error, not an empty store.
[[nodiscard]] std::expected<ContactStore, JsonError> read_contact_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  ContactStore store;
  store.entries = fields.required("entries", read_array_of(read_contact_entry));
  return fields.finish(std::move(store));
}

// Returns the first match in list order, or the end iterator. Adding or erasing a contact
// invalidates the result.
std::vector<ContactEntry>::iterator find_contact(ContactStore& store, std::string_view name) {
  return std::ranges::find_if(
      store.entries, [&](const ContactEntry& entry) { return equals_ignoring_ascii_case(entry.name, name); });
}

// Passes the value through unaltered or drops it whole; nothing is trimmed or corrected. An absent
// value is never dereferenced, because the presence test comes first.
std::optional<std::string> plausible_email(const std::optional<std::string>& email) {
  return email && is_plausible_email(*email) ? email : std::nullopt;
}

std::optional<std::string> plausible_phone(const std::optional<std::string>& phone) {
  return phone && is_plausible_phone(*phone) ? phone : std::nullopt;
}

}  // namespace

ContactStore default_contact_store() { return {}; }

nlohmann::ordered_json contact_entry_json(const ContactEntry& entry) {
  Json json = Json::object();
  json["name"] = entry.name;
  json["email"] = json_or_null(entry.email);
  json["phone"] = json_or_null(entry.phone);
  return json;
}

std::expected<std::string, JsonError> serialize_contact_store(const ContactStore& store) {
  // An explicit array lets a store without contacts write [] instead of null.
  Json entries = Json::array();
  for (const ContactEntry& entry : store.entries) entries.push_back(contact_entry_json(entry));
  Json json = Json::object();
  json["entries"] = std::move(entries);
  return write_json_pretty(json);
}

std::expected<ContactStore, JsonError> deserialize_contact_store(std::string_view text) {
  return read_json_text(text, read_contact_store);
}

ContactStore open_contacts_store(const std::filesystem::path& path) {
  return open_json_store(contacts_store, path);
}

std::expected<void, StoreError> save_contacts_store(const ContactStore& store,
                                                    const std::filesystem::path& path) {
  return save_json_store(contacts_store, store, path);
}

void add_contact_record(ContactStore& store, std::string_view name, const std::optional<std::string>& email,
                        const std::optional<std::string>& phone) {
  std::optional<std::string> kept_email = plausible_email(email);
  std::optional<std::string> kept_phone = plausible_phone(phone);
  const auto contact = find_contact(store, name);
  if (contact == store.entries.end()) {
    store.entries.push_back({std::string(name), std::move(kept_email), std::move(kept_phone)});
    return;
  }
  // Adding "ana lopez" with only a number to a stored "Ana Lopez" sets the number and leaves the
  // address alone. An implausible value has become none by now, so it cannot overwrite a good one.
  if (kept_email) contact->email = std::move(kept_email);
  if (kept_phone) contact->phone = std::move(kept_phone);
}

bool update_contact_record(ContactStore& store, std::string_view old_name, std::string_view new_name,
                           const std::optional<std::string>& email, const std::optional<std::string>& phone) {
  const auto renamed = find_contact(store, old_name);
  if (renamed == store.entries.end()) return false;
  const auto owner = find_contact(store, new_name);
  // Changing only the letter case, "ana" to "Ana", finds the same contact twice; without the
  // second test it would count as a merge and the contact would be erased.
  const bool merge = owner != store.entries.end() && owner != renamed;
  ContactEntry& updated = merge ? *owner : *renamed;
  if (!merge) updated.name = std::string(new_name);
  updated.email = plausible_email(email);
  updated.phone = plausible_phone(phone);
  // Erasing comes last because it shifts the later contacts, and `updated` may refer to one of
  // them. With Ana and Bob stored, renaming "ana" to "bob" gives Bob the sent fields and removes
  // Ana.
  if (merge) store.entries.erase(renamed);
  return true;
}

bool erase_contact_entry(ContactStore& store, std::string_view name) {
  return std::erase_if(store.entries, [&](const ContactEntry& entry) {
           return equals_ignoring_ascii_case(entry.name, name);
         }) > 0;
}

}  // namespace nuvra
