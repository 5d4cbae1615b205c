#pragma once

// The reset of a locked store: the user's way out when the file cannot be opened with the data key.
// It gives up the unreadable content for good, replacing the store's file with a fresh, default one
// and unlocking the store. Every reset holds the store's lock from its first check to its last step,
// so no other change can come between the emptying and the save:
//
//   1. an unfilled handle fails with "{name} store is not initialized";
//   2. a store that is not locked fails with its not-locked text (below);
//   3. stores that own stored files delete them first; a failed deletion adds the notice
//      "reset cleanup failed: {error}" and fails with the error, the store staying locked;
//   4. a store unlocked meanwhile fails with "store is not locked";
//   5. the default record is saved with the store unlocked. A failed save locks it again, adds the
//      notice "reset failed: {error}" and fails with the save's text, memory unchanged; a successful
//      one clears the store's notices and replaces the record in memory.

#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "core/stores/store_handle.h"
#include "core/stores/store_status.h"

namespace nuvra {

// Success, or the text the hub shows.
using StoreResetResult = std::expected<void, std::string>;

// What a reset of the store answers when the store is not locked as it begins: "settings is not
// locked" for the stores whose reset names itself, "store is not locked" for the others.
std::string_view store_not_locked_text(std::string_view store_name);

// `delete_stored_files` runs under the store's lock and answers the first failure's text, if any.
template <class Record, class DeleteStoredFiles>
[[nodiscard]] StoreResetResult reset_locked_store(StoreHandle<Record>& handle,
                                                  DeleteStoredFiles&& delete_stored_files) {
  const std::string_view name = handle.store().name;
  auto access = handle.access();
  if (!access) return std::unexpected(std::move(access.error().text));
  if (!is_store_locked(name)) return std::unexpected(std::string(store_not_locked_text(name)));

  if (std::expected<void, std::string> deleted = std::forward<DeleteStoredFiles>(delete_stored_files)();
      !deleted) {
    add_store_notice(name, "reset cleanup failed: " + deleted.error());
    return std::unexpected(std::move(deleted.error()));
  }
  if (!is_store_locked(name)) return std::unexpected(std::string("store is not locked"));

  Record fresh = handle.store().default_record();
  unlock_store(name);
  if (auto saved = access->save(fresh); !saved) {
    lock_store(name);
    add_store_notice(name, "reset failed: " + saved.error().text);
    return std::unexpected(std::move(saved.error().text));
  }
  clear_store_notices(name);
  access->record() = std::move(fresh);
  return {};
}

// A store without stored files of its own.
template <class Record>
[[nodiscard]] StoreResetResult reset_locked_store(StoreHandle<Record>& handle) {
  return reset_locked_store(handle, [] { return std::expected<void, std::string>{}; });
}

}  // namespace nuvra
