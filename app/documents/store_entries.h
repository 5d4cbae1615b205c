#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/storage/storage_format.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// What the documents and templates stores do alike to the entries of their `items` list, found by
// `id`. A store never opened has no entries.

template <class Store>
using StoredEntry = typename decltype(Store::items)::value_type;

// A copy of the entry, taken under the store's lock.
template <class Store>
std::optional<StoredEntry<Store>> copy_stored_entry(StoreHandle<Store>& handle, std::uint64_t id) {
  auto found = handle.read([id](const Store& store) -> std::optional<StoredEntry<Store>> {
    const auto entry = std::ranges::find(store.items, id, &StoredEntry<Store>::id);
    if (entry == store.items.end()) return std::nullopt;
    return *entry;
  });
  return found ? std::move(*found) : std::nullopt;
}

// Whether the entry exists; its name becomes the text exactly as given and the store is saved (a
// failure is only the store's notice: the new name stays).
template <class Store>
bool rename_stored_entry(StoreHandle<Store>& handle, std::uint64_t id, std::string name) {
  auto access = handle.access();
  if (!access) return false;
  auto& items = access->record().items;
  const auto entry = std::ranges::find(items, id, &StoredEntry<Store>::id);
  if (entry == items.end()) return false;
  entry->name = std::move(name);
  (void)access->save();
  return true;
}

// Takes the entry out of the store and saves it, answering the entry. When the save fails the entry
// goes back where it was and none is answered: the store's file still lists it, so its stored file
// must stay.
template <class Store>
std::optional<StoredEntry<Store>> take_saved_entry(StoreHandle<Store>& handle, std::uint64_t id) {
  auto access = handle.access();
  if (!access) return std::nullopt;
  auto& items = access->record().items;
  const auto entry = std::ranges::find(items, id, &StoredEntry<Store>::id);
  if (entry == items.end()) return std::nullopt;
  const auto position = entry - items.begin();
  StoredEntry<Store> removed = std::move(*entry);
  items.erase(entry);
  if (!access->save()) {
    items.insert(items.begin() + position, std::move(removed));
    return std::nullopt;
  }
  return removed;
}

// Records that the entry's stored file is now encrypted, after a read found it so or encrypted a
// Legacy one in place, and saves the store (a failure is only the store's notice). An entry already
// EncryptedV1, or gone meanwhile, changes nothing.
template <class Store>
void mark_entry_encrypted(StoreHandle<Store>& handle, std::uint64_t id) {
  auto access = handle.access();
  if (!access) return;
  auto& items = access->record().items;
  const auto entry = std::ranges::find(items, id, &StoredEntry<Store>::id);
  if (entry == items.end() || entry->storage_format != StorageFormat::Legacy) return;
  entry->storage_format = StorageFormat::EncryptedV1;
  (void)access->save();
}

}  // namespace nuvra
