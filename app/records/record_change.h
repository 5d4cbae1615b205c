#pragma once

#include <utility>

#include "core/stores/store_handle.h"

namespace nuvra {

// The change step of the record commands: under the store's lock, runs change(record), which answers
// whether it found what it was to change, and saves only then. False, with nothing run, while the
// handle is unfilled. A failed save keeps the change in memory and is reported by the store's notice
// alone: the record commands never hand it to their caller.
template <class Record, class Change>
bool change_and_save(StoreHandle<Record>& handle, Change&& change) {
  auto access = handle.access();
  if (!access) return false;
  if (!std::forward<Change>(change)(access->record())) return false;
  (void)access->save();  // reported by the store's notice; the change stays in memory
  return true;
}

}  // namespace nuvra
