#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/commands/command_table.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// A call's arguments as a page sent them: normally a JSON object keyed by the arguments' names, or
// raw bytes, which no command takes. Any other JSON value counts as an object without keys.
struct BytesPayload {
  std::vector<std::uint8_t> bytes;
};
using CommandPayload = std::variant<nlohmann::json, BytesPayload>;

// An argument of type I32: an integer from -2147483648 to 2147483647.
[[nodiscard]] std::expected<std::int32_t, JsonError> read_i32_argument(const JsonNode& node);

// "invalid args `{key}` for command `{name}`: {inner}", the rejection of every argument error.
std::string invalid_arguments_text(std::string_view name, std::string_view key, std::string_view inner);

// Takes the command's arguments by its table row, one key at a time in the row's order, and answers
// the rejection text of the first that fails, none when every one is good:
// - a bytes payload: "command {name} expected a value for key {key} but the IPC call used a bytes
//   payload";
// - a required key that is absent: "command {name} missing required key {key}" (a null is a value,
//   and of the wrong type); an optional argument that is absent or null is none;
// - a value of the wrong type, out of range or no choice: what the JSON reader says of it, with the
//   place inside the value when the fault is deeper ("mishears[2]: expected a string, found 3").
// The settings record is only required here; set_settings reads it itself.
std::optional<std::string> check_command_arguments(const UiCommand& command, const CommandPayload& payload);

// The rejection for an argument error that a command's own reading of its arguments object found,
// worded like check_command_arguments's: the key is the first name of the error's path.
std::string body_argument_error_text(const UiCommand& command, const JsonError& error);

}  // namespace nuvra
