#include "app/commands/command_arguments.h"

#include <fmt/format.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/json/json_enum.h"
#include "core/json/json_fields.h"
#include "core/json/json_node.h"

namespace nuvra {
namespace {

using Json = nlohmann::json;

template <class T>
std::optional<JsonError> error_of(std::expected<T, JsonError> read) {
  if (read) return std::nullopt;
  return std::move(read.error());
}

std::optional<JsonError> check_text(const JsonNode& node) {
  if (node.value().is_string()) return std::nullopt;
  return node.type_error("a string");
}

std::optional<JsonError> check_text_list(const JsonNode& node) {
  if (!node.value().is_array()) return node.type_error("an array of strings");
  std::size_t index = 0;
  for (const Json& element : node.value()) {
    if (auto error = check_text(node.element(index++, element))) return error;
  }
  return std::nullopt;
}

std::optional<JsonError> check_text_object(const JsonNode& node) {
  if (!node.value().is_object()) return node.type_error("an object of strings");
  for (const auto& [key, value] : node.value().get_ref<const Json::object_t&>()) {
    if (auto error = check_text(node.member(key, value))) return error;
  }
  return std::nullopt;
}

std::optional<JsonError> check_text_object_list(const JsonNode& node) {
  if (!node.value().is_array()) return node.type_error("an array of objects of strings");
  std::size_t index = 0;
  for (const Json& element : node.value()) {
    if (auto error = check_text_object(node.element(index++, element))) return error;
  }
  return std::nullopt;
}

std::optional<JsonError> check_choice(const CommandArgument& argument, const JsonNode& node) {
  const auto expected = [&] { return "one of " + json_enum_choices(argument.choices); };
  if (!node.value().is_string()) return node.type_error(expected());
  const auto& text = node.value().get_ref<const std::string&>();
  for (const std::string_view choice : argument.choices) {
    if (choice == text) return std::nullopt;
  }
  return node.type_error(expected(), JsonErrorKind::UnknownName);
}

std::optional<JsonError> check_value(const CommandArgument& argument, const JsonNode& node) {
  switch (argument.type) {
    case ArgumentType::U64: return error_of(read_u64(node));
    case ArgumentType::I32: return error_of(read_i32_argument(node));
    case ArgumentType::U32: return error_of(read_u32(node));
    case ArgumentType::Number:
      // A page's JavaScript has no other way to send a size, but a number too large for a double
      // must not become an infinite one.
      if (node.value().is_number() && std::isfinite(node.value().get<double>())) return std::nullopt;
      return node.type_error("a finite number");
    case ArgumentType::Text: return check_text(node);
    case ArgumentType::Boolean: return error_of(read_bool(node));
    case ArgumentType::TextList: return check_text_list(node);
    case ArgumentType::TextObject: return check_text_object(node);
    case ArgumentType::TextObjectList: return check_text_object_list(node);
    case ArgumentType::Choice: return check_choice(argument, node);
    case ArgumentType::Settings: return std::nullopt;
  }
  return std::nullopt;
}

std::string missing_key_text(std::string_view name, std::string_view key) {
  return fmt::format("command {} missing required key {}", name, key);
}

// The error's own words, led by its place when that lies inside the argument's value.
std::string inner_text(std::string_view key, const JsonError& error) {
  return error.path == key ? error.message : json_error_text(error);
}

}  // namespace

std::expected<std::int32_t, JsonError> read_i32_argument(const JsonNode& node) {
  constexpr std::string_view expected = "a whole number from -2147483648 to 2147483647";
  const auto value = read_i64(node);
  if (!value) return std::unexpected(node.type_error(expected, value.error().kind));
  if (*value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::unexpected(node.type_error(expected, JsonErrorKind::InvalidNumber));
  }
  return static_cast<std::int32_t>(*value);
}

std::string invalid_arguments_text(std::string_view name, std::string_view key, std::string_view inner) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, name, inner);
}

std::optional<std::string> check_command_arguments(const UiCommand& command, const CommandPayload& payload) {
  const std::span<const CommandArgument> arguments = command.arguments();
  if (arguments.empty()) return std::nullopt;
  if (std::holds_alternative<BytesPayload>(payload)) {
    const std::string_view key = arguments.front().key;
    return invalid_arguments_text(
        command.name, key,
        fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                    command.name, key));
  }
  const Json& object = std::get<Json>(payload);
  const JsonNode root(object);
  for (const CommandArgument& argument : arguments) {
    const auto found = object.is_object() ? object.find(argument.key) : object.end();
    if (found == object.end() || (argument.optional && found->is_null())) {
      if (argument.optional) continue;
      return invalid_arguments_text(command.name, argument.key, missing_key_text(command.name, argument.key));
    }
    if (auto error = check_value(argument, root.member(argument.key, *found))) {
      return invalid_arguments_text(command.name, argument.key, inner_text(argument.key, *error));
    }
  }
  return std::nullopt;
}

std::string body_argument_error_text(const UiCommand& command, const JsonError& error) {
  std::string_view key = error.path;
  key = key.substr(0, key.find_first_of(".["));
  if (key.empty() && !command.arguments().empty()) key = command.arguments().front().key;
  if (error.kind == JsonErrorKind::MissingField) {
    return invalid_arguments_text(command.name, key, missing_key_text(command.name, key));
  }
  return invalid_arguments_text(command.name, key, inner_text(key, error));
}

}  // namespace nuvra
