#include "app/commands/program_commands.h"

#include <fmt/format.h>
#include <unistd.h>

#include <utility>

#include "app/commands/json_answers.h"
#include "core/json/json_enum.h"
#include "core/json/json_fields.h"

namespace nuvra {
namespace {

// The first error met while reading the arguments; nothing may be done after one.
std::optional<JsonError> argument_error(JsonRecordReader& fields) {
  if (auto read = fields.finish(true); !read) return std::move(read.error());
  return std::nullopt;
}

bool names_variable(std::string_view entry, std::string_view name) {
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

}  // namespace

std::vector<std::string> process_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

std::vector<std::string> restart_environment(std::span<const std::string> environment,
                                             std::optional<Language> language_override) {
  std::vector<std::string> entries;
  entries.reserve(environment.size() + 1);
  for (const std::string& entry : environment) {
    if (!names_variable(entry, language_override_variable)) entries.push_back(entry);
  }
  if (language_override) {
    entries.push_back(fmt::format("{}={}", language_override_variable,
                                  *language_override == Language::Spanish ? "es" : "en"));
  }
  return entries;
}

std::expected<CommandAnswer, JsonError> restart_app_command(const ProgramRestart& restart,
                                                            const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::optional<Language> language_override =
      fields.optional("languageOverride", read_enum(language_json_names));
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));

  const std::filesystem::path executable = restart.executable_path();
  if (executable.empty()) {
    return CommandAnswer(std::unexpect,
                         CommandRejection{"failed to locate executable: the system does not name the "
                                          "running program's file"});
  }
  const std::vector<std::string> environment = restart.environment();
  const DetachedLaunch launch{executable, {}, restart_environment(environment, language_override)};
  if (restart.stop_answering_later_launches) restart.stop_answering_later_launches();
  if (auto launched = restart.launcher.launch_detached(launch); !launched) {
    if (restart.answer_later_launches) restart.answer_later_launches();
    return CommandAnswer(std::unexpect, CommandRejection{"failed to restart Nuvra: " + launched.error()});
  }
  restart.exit_program();
  return CommandAnswer(null_json_answer());
}

std::expected<std::string, JsonError> set_autostart_enabled_command(Autostart& autostart,
                                                                    const JsonNode& arguments,
                                                                    std::FILE* log) {
  JsonRecordReader fields(arguments);
  const bool enabled = fields.required("enabled", read_bool);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  const auto switched = enabled ? autostart.enable() : autostart.disable();
  if (!switched) fmt::print(log, "[kovi] autostart toggle failed: {}\n", switched.error());
  return null_json_answer();
}

}  // namespace nuvra
