#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/contact_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The address book as the hub edits it and the e-mail and WhatsApp cards read it, over the
// process-wide handle. An unfilled handle changes nothing (the update answers false). A change is
// saved at once to the handle's data folder; a failed save keeps the change in memory and is reported
// by the store's notice only, never to the caller. Implausible addresses and numbers count as not sent
// (add_contact_record, update_contact_record).

// A copy of every contact in stored order; none before start-up has filled the handle.
std::optional<std::vector<ContactEntry>> snapshot_contacts(StoreHandle<ContactStore>& contacts);

// Adds the contact or fills in the sent fields of the one with the name (add_contact_record), and saves
// in both cases.
void add_contact(StoreHandle<ContactStore>& contacts, std::string_view name,
                 const std::optional<std::string>& email, const std::optional<std::string>& phone);

// Removes every contact with the name (erase_contact_entry); saves and answers true when one was
// removed.
bool remove_contact(StoreHandle<ContactStore>& contacts, std::string_view name);

// Renames or merges the contact named `old_name`, setting both fields (update_contact_record); saves
// and answers true when it existed.
bool update_contact_entry(StoreHandle<ContactStore>& contacts, std::string_view old_name,
                          std::string_view new_name, const std::optional<std::string>& email,
                          const std::optional<std::string>& phone);

}  // namespace nuvra
