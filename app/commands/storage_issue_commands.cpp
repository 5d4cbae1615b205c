#include "app/commands/storage_issue_commands.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/commands/json_answers.h"
#include "app/program/data_key_decision.h"
#include "core/documents/recording_persistence.h"
#include "core/records/settings_store.h"
#include "core/storage/file_names.h"
#include "core/storage/store_inventory.h"
#include "core/storage/write_failure.h"
#include "core/stores/store_status.h"

namespace nuvra {
namespace {

CommandAnswer rejected(std::string text) { return std::unexpected(CommandRejection{std::move(text)}); }

// Writes one store's record again, answering the text the hub shows on failure.
using StoreWriter = std::function<std::expected<void, std::string>()>;

struct RetryRow {
  std::string_view store;
  StoreWriter write;
};

// A store whose failed save is answered with the save's own text.
RetryRow write_with(std::string_view store, StoreSaver save) {
  return {store, [save = std::move(save)]() -> std::expected<void, std::string> {
            if (auto saved = save(); !saved) return std::unexpected(std::move(saved.error().text));
            return {};
          }};
}

template <class Record>
RetryRow write_again(StoreHandle<Record>& handle) {
  return write_with(handle.store().name, [&handle] { return handle.persist(); });
}

// The recordings store words every failed save alike; only a handle never filled says so.
RetryRow write_recordings_again(StoreHandle<RecordingStore>& handle) {
  return {handle.store().name, [&handle] { return persist_recordings_store(handle); }};
}

std::vector<RetryRow> retry_table(const ResettableStores& stores, const StoreSaver& save_settings) {
  return {
      write_again(stores.notes),         write_again(stores.tasks),
      write_again(stores.stats),         write_again(stores.contacts),
      write_again(stores.snippets),      write_with(settings_store.name, save_settings),
      write_again(stores.documents),     write_again(stores.templates),
      write_again(stores.dictionary),    write_recordings_again(stores.recordings),
      write_again(stores.cloud_history), write_again(stores.usage_insights),
  };
}

// Which notices the data-key decision left: none, only ones of a credential store that could not be
// asked, or one that says the key is gone.
enum class KeychainIssue : std::uint8_t { None, CredentialStoreUnreachable, KeyLost };

KeychainIssue keychain_issue() {
  KeychainIssue issue = KeychainIssue::None;
  for (const StoreNotice& notice : list_store_notices()) {
    if (notice.store != keychain_store_name) continue;
    if (is_key_lost_notice(notice.message)) return KeychainIssue::KeyLost;
    issue = KeychainIssue::CredentialStoreUnreachable;
  }
  return issue;
}

// Deletes the store files and the folders of stored files, passing over whatever cannot be deleted:
// the inventory afterwards tells whether anything that matters is left. remove and remove_all act on
// the entries themselves, so a link is removed and never followed out of the data folder.
void delete_local_data(const std::filesystem::path& data_folder) {
  for (const std::filesystem::path& path : store_file_paths(data_folder)) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  for (const std::string_view folder :
       {documents_folder_name, templates_folder_name, recordings_folder_name}) {
    std::error_code ignored;
    std::filesystem::remove_all(data_folder / folder, ignored);
  }
}

}  // namespace

CommandAnswer retry_storage_issue(const ResettableStores& stores, const StoreSaver& save_settings,
                                  std::string_view store) {
  const std::string name(store);
  if (!has_pending_write_failure(store)) return rejected(name + " has no retryable write failure");
  for (const RetryRow& row : retry_table(stores, save_settings)) {
    if (row.store != store) continue;
    if (auto written = row.write(); !written) return rejected(std::move(written.error()));
    return null_json_answer();
  }
  return rejected(name + " cannot be retried");
}

CommandAnswer reset_storage_issue(const StoreResetTable& resets, std::string_view store) {
  if (auto reset = reset_damaged_store(store, resets); !reset) return rejected(std::move(reset.error()));
  return null_json_answer();
}

CommandAnswer reset_all_local_data(CredentialStore& credentials, const std::filesystem::path& data_folder) {
  switch (keychain_issue()) {
    case KeychainIssue::None: return rejected("no active keychain issue to reset");
    // The key may well still be stored: deleting the data now could throw away everything it opens.
    case KeychainIssue::CredentialStoreUnreachable:
      return rejected(
          "the credential store could not be reached \u2014 nothing was deleted; try again after restarting "
          "Nuvra");
    case KeychainIssue::KeyLost: break;
  }

  delete_local_data(data_folder);
  const auto remaining = encrypted_data_exists(data_folder);
  if (!remaining) return rejected(os_error_text(remaining.error()));
  // The key stays while anything it sealed is left.
  if (*remaining) return rejected("some local data could not be removed");

  if (auto deleted = credentials.delete_secret(data_key_credential_address());
      !deleted && deleted.error().kind != CredentialError::Kind::NotFound) {
    return rejected(std::move(deleted.error().text));
  }
  return null_json_answer();
}

}  // namespace nuvra
