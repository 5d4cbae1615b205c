/*
 * Copies the address book out, or changes it in place, by handing a lambda to the store handle;
 * the rules for matching and merging contacts stay in the record functions that the lambdas call.
 * Adding goes straight through the handle's update, since it has no answer to give, while removing
 * and renaming pass on the bool that change_and_save returns.
 */
#include "app/records/contact_records.h"

#include <utility>

#include "app/records/record_change.h"

namespace nuvra {

std::optional<std::vector<ContactEntry>> snapshot_contacts(StoreHandle<ContactStore>& contacts) {
  auto entries = contacts.read([](const ContactStore& store) { return store.entries; });
  if (!entries) return std::nullopt;
  // `*entries` is not itself a local variable, so without the move the return would copy the whole
  // vector again.
  return std::move(*entries);
}

void add_contact(StoreHandle<ContactStore>& contacts, std::string_view name,
                 const std::optional<std::string>& email, const std::optional<std::string>& phone) {
  // An unfilled handle and a failed save (reported by the store's notice) both leave nothing to do.
  (void)contacts.update([&](ContactStore& store) { add_contact_record(store, name, email, phone); });
}

bool remove_contact(StoreHandle<ContactStore>& contacts, std::string_view name) {
  return change_and_save(contacts, [&](ContactStore& store) { return erase_contact_entry(store, name); });
}

bool update_contact_entry(StoreHandle<ContactStore>& contacts, std::string_view old_name,
                          std::string_view new_name, const std::optional<std::string>& email,
                          const std::optional<std::string>& phone) {
  return change_and_save(contacts, [&](ContactStore& store) {
    return update_contact_record(store, old_name, new_name, email, phone);
  });
}

}  // namespace nuvra
