/*
 * Builds error values for store access and saving, pairing each kind with the text callers pass
 * on.
 */
#include "core/stores/store_error.h"

#include <fmt/format.h>

namespace nuvra {

StoreError StoreError::not_initialized(std::string_view store_name) {
  return {NotInitialized, fmt::format("{} store is not initialized", store_name)};
}

StoreError StoreError::locked(std::string_view name) {
  return {Locked, fmt::format("{} is locked pending storage-key resolution", name)};
}

StoreError StoreError::no_key() { return {NoKey, "no encryption key available"}; }

StoreError StoreError::write_failed(const WriteError& error) {
  // The one factory here that sets a failure class; the others leave write_failure at its default,
  // Other.
  return {WriteFailed, error.text(), classify_write_error(error)};
}

StoreError StoreError::unserializable(const JsonError& error) {
  return {Unserializable, json_error_text(error)};
}

}  // namespace nuvra
