#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/runtime/fatal.h"

namespace nuvra {

// The JSON names of an enumeration, in the order of its values: the value numbered i (its position,
// from 0) is written as names[i]. A store declares its table once and both directions use it:
//   enum class Recurrence { Daily, Weekly };
//   inline constexpr JsonEnumNames<Recurrence, 2> recurrence_json_names{{"daily", "weekly"}};
template <class Enum, std::size_t N>
struct JsonEnumNames {
  std::array<std::string_view, N> names;
};

// The "expected one of ..." list of an unknown-name error.
std::string json_enum_choices(std::span<const std::string_view> names);

// A value reader taking exactly one of the names, compared byte for byte.
template <class Enum, std::size_t N>
auto read_enum(const JsonEnumNames<Enum, N>& table) {
  return [table](const JsonNode& node) -> std::expected<Enum, JsonError> {
    const auto expected = [&] { return "one of " + json_enum_choices(table.names); };
    if (!node.value().is_string()) return std::unexpected(node.type_error(expected()));
    const auto& text = node.value().template get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
      if (table.names[i] == text) return static_cast<Enum>(i);
    }
    return std::unexpected(node.type_error(expected(), JsonErrorKind::UnknownName));
  };
}

template <class Enum, std::size_t N>
std::string_view json_enum_name(const JsonEnumNames<Enum, N>& table, Enum value) {
  const auto index = static_cast<std::size_t>(value);
  if (index >= N) fatal("an enumeration value has no JSON name");
  return table.names[index];
}

}  // namespace nuvra
