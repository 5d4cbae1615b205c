#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "app/commands/command_rejection.h"
#include "app/commands/command_services.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// What a command's body answers: its answer or its refusal, or the error its own reading of the
// arguments object met (which the dispatcher words like its own argument errors).
using CommandBodyResult = std::expected<CommandAnswer, JsonError>;

// Runs on the arguments object, which the dispatcher has already checked against the command's row.
using CommandBody = CommandBodyResult (*)(const CommandScope& scope, const JsonNode& arguments);

// The body of ui_command_table[index].
CommandBody ui_command_body(std::size_t index);

// "Command <name> not found": the rejection of a name outside the table.
std::string command_not_found_text(std::string_view name);

}  // namespace nuvra
