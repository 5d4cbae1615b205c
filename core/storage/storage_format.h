#pragma once

#include <cstdint>
#include <expected>

#include "core/json/json_enum.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// How a stored document, template or recording lies on disk; the record that lists the file keeps
// it in step with the file (encrypted_raw_file.h).
enum class StorageFormat : std::uint8_t {
  Legacy,       // the content itself, as earlier versions stored it
  EncryptedV1,  // the 8-byte header followed by the envelope of the content
};

inline constexpr JsonEnumNames<StorageFormat, 2> storage_format_json_names{{"Legacy", "EncryptedV1"}};

// Exactly "Legacy" or "EncryptedV1"; any other value fails the record that holds it.
[[nodiscard]] std::expected<StorageFormat, JsonError> deserialize_storage_format(const JsonNode& node);

}  // namespace nuvra
