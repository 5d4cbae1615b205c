/*
 * Reads a StorageFormat from JSON through the header's name table.
 */
#include "core/storage/storage_format.h"

namespace nuvra {

std::expected<StorageFormat, JsonError> deserialize_storage_format(const JsonNode& node) {
  return read_enum(storage_format_json_names)(node);
}

}  // namespace nuvra
