#pragma once

#include <functional>

#include <filesystem>
#include <string_view>

#include "app/commands/command_rejection.h"
#include "core/stores/damaged_store_reset.h"
#include "core/stores/store_reset_table.h"
#include "platform/credential_store.h"

namespace nuvra {

// Writes one store's record as it stands in memory.
using StoreSaver = std::function<std::expected<void, StoreError>()>;

// The hub's three ways out of a storage issue. Each answers the JSON text null on success, or a
// rejection with the text the hub shows. All run on the main thread.

// "store": writes the store's record as it stands in memory (every change since the failed write
// included) to its file again. Only a store that is not locked and has a "write failed:" notice
// qualifies: otherwise "{store} has no retryable write failure". A name of no store: "{store} cannot
// be retried". A handle not yet filled: "{name} store is not initialized". A failed write answers
// the save's error ("recordings save failed" for the recordings) and stays listed with its new notice;
// a successful one clears the store's notices.
// The settings are written through `save_settings` (LiveSettings::save_settings_now), in turn with
// the settings changes' own saves.
[[nodiscard]] CommandAnswer retry_storage_issue(const ResettableStores& stores,
                                                const StoreSaver& save_settings, std::string_view store);

// "store": replaces a locked store with an empty one (reset_damaged_store), answering its error text.
[[nodiscard]] CommandAnswer reset_storage_issue(const StoreResetTable& resets, std::string_view store);

// When the data key is lost (a "keychain" notice that says so), deletes every store file and the
// documents, templates and recordings folders of the data folder, then the key's credential, so that
// the next start begins afresh with a new key. A folder entry that is a link is removed, never
// followed. The models, diagnostics, the worker log, the cloud providers' keys and everything in
// memory stay. Refusals, with nothing deleted:
// - no "keychain" notice: "no active keychain issue to reset";
// - only notices of a credential store that could not be asked: the key may well still be there, so
//   "the credential store could not be reached — nothing was deleted; try again after restarting Nuvra".
// When encrypted data remains after the deletions ("some local data could not be removed") or the data
// folder cannot be looked through (the error's text), the credential is kept; a failure to delete
// it answers the credential store's text, a credential already gone is success.
[[nodiscard]] CommandAnswer reset_all_local_data(CredentialStore& credentials,
                                                 const std::filesystem::path& data_folder);

}  // namespace nuvra
