#include "app/cloud/cloud_answer_fields.h"

#include <algorithm>
#include <limits>

namespace nuvra {

const nlohmann::json* json_member(const nlohmann::json* object, std::string_view key) {
  if (object == nullptr || !object->is_object()) return nullptr;
  const auto found = object->find(key);
  return found == object->end() ? nullptr : &*found;
}

const nlohmann::json* json_first_element(const nlohmann::json* array) {
  if (array == nullptr || !array->is_array() || array->empty()) return nullptr;
  return &array->front();
}

bool json_text_equals(const nlohmann::json* value, std::string_view text) {
  return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == text;
}

std::string json_text_or_empty(const nlohmann::json* value) {
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::uint32_t json_token_count(const nlohmann::json* value) {
  if (value == nullptr || !value->is_number_unsigned()) return 0;
  constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(std::min(value->get<std::uint64_t>(), largest));
}

}  // namespace nuvra
