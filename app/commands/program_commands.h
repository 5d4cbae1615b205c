#pragma once

#include <cstdio>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/command_rejection.h"
#include "app/program/running_language.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/settings.h"
#include "platform/autostart.h"
#include "platform/process_launcher.h"

namespace nuvra {

// The hub's commands on the program as a process: restart it, and switch its start at login.

// What a restart needs from the program around it.
struct ProgramRestart {
  ProcessLauncher& launcher;
  // The running program's file, empty when the system cannot tell: own_executable_path in the program.
  std::function<std::filesystem::path()> executable_path;
  // This process's environment, one "NAME=value" each: process_environment in the program.
  std::function<std::vector<std::string>()> environment;
  // Ends this process with exit status 0, as the tray's quit entry does: a running long recording is
  // kept first, within a bounded wait; nothing else is saved and no thread is joined. The program's
  // never returns.
  std::function<void()> exit_program;
  // This copy stops answering later launches before the new copy starts, so that the new copy waits
  // for this one's lock instead of asking this one to show its hub and ending; it answers them again
  // when the new copy could not be started. Either may be empty where no copy answers.
  std::function<void()> stop_answering_later_launches = {};
  std::function<void()> answer_later_launches = {};
};

// This process's environment as it is now.
std::vector<std::string> process_environment();

// The environment of the restarted program: `environment` without any NUVRA_LANGUAGE_OVERRIDE entry,
// then that variable set to "en" or "es" when a language is given, so that without one the new copy
// follows the language setting even when this one was started with an override.
std::vector<std::string> restart_environment(std::span<const std::string> environment,
                                             std::optional<Language> language_override);

// restart_app. "languageOverride": "english", "spanish", null or absent; anything else is the
// argument error (the outer error), answered before anything is done. Otherwise starts a new copy of
// the program (no arguments, the environment of restart_environment) on its own and ends this one;
// the page never gets an answer then. A copy that cannot be started is the command's rejection,
// "failed to locate executable: ..." or "failed to restart Nuvra: ...", and this process keeps
// running as before. (Only an exit_program that returns, in tests, lets it answer null.)
[[nodiscard]] std::expected<CommandAnswer, JsonError> restart_app_command(const ProgramRestart& restart,
                                                                          const JsonNode& arguments);

// set_autostart_enabled. "enabled": a boolean, else the argument error. Switches the start at login
// on or off; a failure is logged as "[kovi] autostart toggle failed: {error}" and leaves the entry as
// it was. Answers null either way: the page asks get_autostart_enabled for the outcome.
[[nodiscard]] std::expected<std::string, JsonError> set_autostart_enabled_command(Autostart& autostart,
                                                                                  const JsonNode& arguments,
                                                                                  std::FILE* log = stderr);

}  // namespace nuvra
