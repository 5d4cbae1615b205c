#include "app/commands/command_failure.h"

#include <expected>
#include <string>

#include "app/cloud/cloud_outcome.h"
#include "app/commands/file_outcome.h"
#include "app/commands/json_answers.h"
#include "core/json/json_writer.h"

namespace nuvra {

CommandReply failed_command_reply(const UiCommand& command) {
  const std::string_view answer = command.answer;
  if (command.rejects == CommandRejects::CloudError) {
    return {true, compact_json_answer(
                      cloud_error_to_command_error(CloudError(CloudErrorKind::KeyStoreUnavailable)))};
  }
  if (answer.starts_with("FileOutcome")) return {false, file_outcome_failed(FileFailureKind::Unknown)};
  if (answer == "CloudActionResult") {
    return {false, serialize_cloud_action_result(std::unexpected(broken_off_cloud_failure()))};
  }
  if (answer == "boolean") return {false, bool_json_answer(false)};
  if (command.rejects == CommandRejects::Never && (answer == "null" || answer.ends_with(" | null"))) {
    return {false, null_json_answer()};
  }
  CommandReply rejected{true, {}};
  append_json_string(rejected.json, "Command " + std::string(command.name) + " failed");
  return rejected;
}

}  // namespace nuvra
