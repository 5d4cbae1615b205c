/*
 * Sends a reset request to the table entry for the store's name and returns that entry's result
 * unchanged.
 */
#include "core/stores/damaged_store_reset.h"

#include <utility>

#include "core/stores/store_status.h"

namespace nuvra {

StoreResetResult reset_damaged_store(std::string_view store_name, const StoreResetTable& resets) {
  // Checked before the lookup, so an unlocked unknown name gets "is not locked".
  if (!is_store_locked(store_name)) return std::unexpected(std::string(store_name) + " is not locked");
  const auto reset = resets.find(store_name);
  if (reset == resets.end()) return std::unexpected(std::string(store_name) + " cannot be reset");
  return reset->second();
}

}  // namespace nuvra
