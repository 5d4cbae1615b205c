#pragma once

// The command table as the file the pages' tests check their command wrappers against. The build
// writes it into its own folder (app/table_file); nothing of it is committed.
//
//   {"commands": [{"name": "set_task_due", "runs": "main", "rejects": "never", "answer": "boolean",
//                  "arguments": [{"key": "id", "type": "u64", "optional": false},
//                                {"key": "dueTs", "type": "u64", "optional": true}]}, ...]}
//
// "runs" is "main" or "task"; "rejects" is "never", "text" or "cloud_error"; an argument's "type" is
// one of "u64", "i32", "u32", "number", "text", "boolean", "text_list", "text_object",
// "text_object_list", "settings" and "choice", which also names its enumeration ("choice") and lists
// its "values".

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/commands/command_table.h"
#include "core/json/json_writer.h"
#include "core/runtime/fatal.h"

namespace nuvra {

constexpr std::string_view argument_type_file_name(ArgumentType type) {
  switch (type) {
    case ArgumentType::U64: return "u64";
    case ArgumentType::I32: return "i32";
    case ArgumentType::U32: return "u32";
    case ArgumentType::Number: return "number";
    case ArgumentType::Text: return "text";
    case ArgumentType::Boolean: return "boolean";
    case ArgumentType::TextList: return "text_list";
    case ArgumentType::TextObject: return "text_object";
    case ArgumentType::TextObjectList: return "text_object_list";
    case ArgumentType::Choice: return "choice";
    case ArgumentType::Settings: return "settings";
  }
  return "";
}

inline nlohmann::ordered_json command_argument_file_json(const CommandArgument& argument) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["key"] = argument.key;
  json["type"] = argument_type_file_name(argument.type);
  json["optional"] = argument.optional;
  if (argument.type == ArgumentType::Choice) {
    json["choice"] = argument.choice_name;
    json["values"] = nlohmann::ordered_json::array();
    for (const std::string_view value : argument.choices) json["values"].push_back(value);
  }
  return json;
}

// The file's whole text, in the table's order, ending with a line break.
inline std::string command_table_file_text() {
  nlohmann::ordered_json commands = nlohmann::ordered_json::array();
  for (const UiCommand& command : ui_command_table) {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    row["name"] = command.name;
    row["runs"] = command.runs == CommandRuns::Main ? "main" : "task";
    row["rejects"] = command.rejects == CommandRejects::Never  ? "never"
                     : command.rejects == CommandRejects::Text ? "text"
                                                               : "cloud_error";
    row["answer"] = command.answer;
    row["arguments"] = nlohmann::ordered_json::array();
    for (const CommandArgument& argument : command.arguments()) {
      row["arguments"].push_back(command_argument_file_json(argument));
    }
    commands.push_back(std::move(row));
  }
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  file["commands"] = std::move(commands);
  auto text = write_json_pretty(file);
  if (!text) fatal("the command table has no JSON form");
  return *text + "\n";
}

}  // namespace nuvra
