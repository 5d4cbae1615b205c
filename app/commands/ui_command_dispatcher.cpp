#include "app/commands/ui_command_dispatcher.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/command_bodies.h"
#include "app/commands/command_failure.h"
#include "core/json/json_writer.h"
#include "core/runtime/log_line.h"
#include "core/text/ascii_case.h"

namespace nuvra {
namespace {

constexpr std::size_t longest_command_name = [] {
  std::size_t longest = 0;
  for (const UiCommand& command : ui_command_table) longest = std::max(longest, command.name.size());
  return longest;
}();

// The table's positions by the length of their names: a name of a length no command has is turned
// away without a comparison, and one of the right length is compared with a few names only.
const std::array<std::vector<std::size_t>, longest_command_name + 1>& commands_by_name_length() {
  static const auto index = [] {
    std::array<std::vector<std::size_t>, longest_command_name + 1> by_length;
    for (std::size_t position = 0; position < ui_command_table.size(); ++position) {
      by_length[ui_command_table[position].name.size()].push_back(position);
    }
    return by_length;
  }();
  return index;
}

std::optional<std::size_t> find_command(std::string_view name) {
  if (name.size() > longest_command_name) return std::nullopt;
  for (const std::size_t position : commands_by_name_length()[name.size()]) {
    if (ui_command_table[position].name == name) return position;
  }
  return std::nullopt;
}

CommandReply rejection(std::string_view text) {
  CommandReply reply{true, {}};
  append_json_string(reply.json, text);
  return reply;
}

const nlohmann::json& no_arguments() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

}  // namespace

bool is_own_page_main_frame(const CommandCaller& caller) {
  const std::string_view uri = caller.page_uri;
  const std::size_t colon = uri.find(':');
  return caller.main_frame && colon != std::string_view::npos &&
         equals_ignoring_ascii_case(uri.substr(0, colon), own_page_scheme);
}

UiCommandDispatcher::UiCommandDispatcher(ProgramState& state, UiCommandServices services)
    : state_(state), services_(std::move(services)) {}

DispatchOutcome UiCommandDispatcher::dispatch_ui_command(CommandCall call) {
  if (!is_own_page_main_frame(call.caller)) {
    // Neither the name nor the address goes into the log: both are the caller's.
    write_log_line(services_.log, "[kovi] refused a UI command from outside Nuvra's pages");
    call.reply(rejection("UI commands are answered only for Nuvra's own pages"));
    return DispatchOutcome::Refused;
  }
  const std::optional<std::size_t> index = find_command(call.name);
  if (!index) {
    call.reply(rejection(command_not_found_text(call.name)));
    return DispatchOutcome::NotFound;
  }
  if (ui_command_table[*index].runs == CommandRuns::Task) {
    services_.tasks.post(
        [this, position = *index, call = std::move(call)]() mutable { run(position, call); });
  } else {
    run(*index, call);
  }
  return DispatchOutcome::Handled;
}

void UiCommandDispatcher::run(std::size_t index, CommandCall& call) {
  const UiCommand& command = ui_command_table[index];
  CommandReply reply;
  try {
    reply = answer(index, call.arguments);
  } catch (...) {
    // The body broke off (out of memory, a library's exception): the page still gets its one answer,
    // and the thread goes on serving. The arguments stay out of the log: they are the user's.
    write_log_line(services_.log, "[kovi] UI command " + std::string(command.name) + " ended abnormally");
    reply = failed_command_reply(command);
  }
  call.reply(std::move(reply));
}

CommandReply UiCommandDispatcher::answer(std::size_t index, const CommandPayload& arguments) {
  const UiCommand& command = ui_command_table[index];
  if (auto refused = check_command_arguments(command, arguments)) return rejection(*refused);
  const nlohmann::json* object = std::get_if<nlohmann::json>(&arguments);
  if (object == nullptr || !object->is_object()) object = &no_arguments();

  CommandBodyResult result = ui_command_body(index)({state_, services_, command}, JsonNode(*object));
  if (!result) return rejection(body_argument_error_text(command, result.error()));
  if (!*result) {
    // The key commands refuse with a cloud error's JSON object, which their bodies wrote.
    return command.rejects == CommandRejects::CloudError ? CommandReply{true, std::move(result->error().text)}
                                                         : rejection(result->error().text);
  }
  return CommandReply{false, std::move(**result)};
}

}  // namespace nuvra
