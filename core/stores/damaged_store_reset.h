#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"

namespace nuvra {

// The hub's way out for a store whose file cannot be opened with the data key: the storage issue's
// store name picks the store's reset, which replaces its file with a fresh one and unlocks it.

// Each resettable store's reset by store name ("notes"), built once by the program over its
// process-wide handles (store_reset_table.h).
using StoreResetTable = std::map<std::string, std::function<StoreResetResult()>, std::less<>>;

// Adds the entry for the handle's store, named by the store, that resets it with reset(handle).
template <class Record, class Reset>
void add_store_reset(StoreResetTable& table, StoreHandle<Record>& handle, Reset reset) {
  table.insert_or_assign(std::string(handle.store().name), [&handle, reset] { return reset(handle); });
}

// The same for a store without stored files of its own, reset by the plain reset.
template <class Record>
void add_store_reset(StoreResetTable& table, StoreHandle<Record>& handle) {
  add_store_reset(table, handle, [](StoreHandle<Record>& store) { return reset_locked_store(store); });
}

// Fails with "{store_name} is not locked" when the name is not locked as the call begins (whatever
// its notices say), and with "{store_name} cannot be reset" when it is locked but names no store of
// the table (a file identity such as "document/3"). Otherwise answers the store's reset. Names are
// compared byte for byte.
[[nodiscard]] StoreResetResult reset_damaged_store(std::string_view store_name,
                                                   const StoreResetTable& resets);

}  // namespace nuvra
