#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace nuvra {

// Field access for the cloud providers' answer readers, which must take whatever JSON a service
// sends: a missing value or one of another kind reads as null, false, empty or 0.

// The member `key` of an object; null when the value is no object or has no such member.
const nlohmann::json* json_member(const nlohmann::json* object, std::string_view key);
// The first element of an array; null when the value is no array or an empty one.
const nlohmann::json* json_first_element(const nlohmann::json* array);
// Whether the value is the text `text`, exactly.
bool json_text_equals(const nlohmann::json* value, std::string_view text);
// The value when it is a text, else empty.
std::string json_text_or_empty(const nlohmann::json* value);
// A token count: a non-negative integer, held to the largest 32-bit value; anything else counts 0.
std::uint32_t json_token_count(const nlohmann::json* value);

}  // namespace nuvra
