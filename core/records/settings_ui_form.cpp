#include "core/records/settings_ui_form.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_path.h"
#include "core/records/settings_fields.h"

namespace nuvra {
namespace {

// How an invalid-type message shows the value it got.
std::string describe_ui_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "boolean `" + value.dump() + "`";
    case nlohmann::json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_integer:
      // The strict reader gives a signed integer only after a minus sign, so a signed zero was "-0".
      return value.get<std::int64_t>() == 0 ? "integer `-0`" : "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float: return "number `" + value.dump() + "`";
    case nlohmann::json::value_t::string:
      return "string " + quote_json_text(value.get_ref<const std::string&>(), 40);
    case nlohmann::json::value_t::array: return "array";
    default: return "object";
  }
}

JsonError invalid_type(const JsonNode& node, std::string_view expected) {
  return node.error(JsonErrorKind::WrongType, "invalid type: " + describe_ui_value(node.value()) +
                                                  ", expected " + std::string(expected));
}

// "`raw` or `local`"; "one of `a`, `b`, `c`" from three names on.
template <std::size_t N>
std::string expected_variants(const std::array<std::string_view, N>& names) {
  const auto quoted = [](std::string_view name) { return "`" + std::string(name) + "`"; };
  if constexpr (N == 1) {
    return quoted(names[0]);
  } else if constexpr (N == 2) {
    return quoted(names[0]) + " or " + quoted(names[1]);
  } else {
    std::string text = "one of ";
    for (std::size_t i = 0; i < N; ++i) {
      if (i > 0) text += ", ";
      text += quoted(names[i]);
    }
    return text;
  }
}

[[nodiscard]] std::expected<std::string, JsonError> read_ui_text(const JsonNode& node) {
  if (!node.value().is_string()) return std::unexpected(invalid_type(node, "a string"));
  return node.value().get<std::string>();
}

[[nodiscard]] std::expected<bool, JsonError> read_ui_bool(const JsonNode& node) {
  if (!node.value().is_boolean()) return std::unexpected(invalid_type(node, "a boolean"));
  return node.value().get<bool>();
}

// Exactly one of the names, compared byte for byte.
template <class Enum, std::size_t N>
auto read_ui_enum(const JsonEnumNames<Enum, N>& table) {
  return [&table](const JsonNode& node) -> std::expected<Enum, JsonError> {
    if (!node.value().is_string()) return std::unexpected(invalid_type(node, "a string"));
    const auto& text = node.value().template get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
      if (table.names[i] == text) return static_cast<Enum>(i);
    }
    return std::unexpected(
        node.error(JsonErrorKind::UnknownName,
                   "unknown variant `" + text + "`, expected " + expected_variants(table.names)));
  };
}

// The hub's values, worded as the hub has always shown them. The two required keys are read like the
// others, so that a value of the wrong form anywhere is reported first, and their presence is checked
// once every value has been read.
struct UiSettingsReaders {
  decltype(&read_ui_text) text = read_ui_text;
  decltype(&read_ui_bool) boolean = read_ui_bool;
  template <class Enum, std::size_t N>
  auto enumeration(const JsonEnumNames<Enum, N>& names) const {
    return read_ui_enum(names);
  }
  template <class Read>
  auto required(JsonRecordReader& fields, std::string_view key, Read read) const {
    return fields.defaulted(key, read, {});
  }
};

}  // namespace

std::expected<Settings, JsonError> read_settings_ui_form(const JsonNode& node) {
  if (!node.value().is_object()) return std::unexpected(invalid_type(node, "struct Settings"));
  JsonRecordReader fields(node);
  Settings settings = read_settings_fields(fields, UiSettingsReaders{});
  auto read = fields.finish(std::move(settings));
  if (!read) return read;

  for (const char* required : {"cleanup_mode", "cleanup_level"}) {
    if (!node.value().contains(required)) {
      return std::unexpected(JsonError{JsonErrorKind::MissingField, node.member_path(required), std::nullopt,
                                       "missing field `" + std::string(required) + "`"});
    }
  }
  return read;
}

}  // namespace nuvra
