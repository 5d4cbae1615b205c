#include "app/commands/provider_page_commands.h"

#include "app/commands/json_answers.h"
#include "core/runtime/log_line.h"

namespace nuvra {

std::string open_anthropic_usage_command(Shell& shell, std::FILE* log) {
  if (auto opened = shell.shell_open(anthropic_usage_page); !opened) {
    write_log_line(log, "[kovi] couldn't open Anthropic usage: " + opened.error());
  }
  return null_json_answer();
}

}  // namespace nuvra
