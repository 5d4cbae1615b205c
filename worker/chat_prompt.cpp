#include "worker/chat_prompt.h"

#include <string_view>

namespace nuvra {

namespace {

constexpr std::string_view turn_start = "<|im_start|>";
constexpr std::string_view turn_end = "<|im_end|>\n";
constexpr std::string_view assistant_header = "<|im_start|>assistant\n";
constexpr std::string_view empty_reasoning = "<think>\n\n</think>\n\n";

void append_turn(std::string& out, std::string_view role, std::string_view content) {
  out.append(turn_start).append(role).append("\n").append(content).append(turn_end);
}

}  // namespace

ChatPrompt build_chat_prompt(const WorkerRequest& request, bool suppress_think) {
  ChatPrompt prompt;
  if (request.messages.empty()) {
    append_turn(prompt.rest, "system", request.system);
    append_turn(prompt.rest, "user", request.user);
  } else {
    for (std::size_t i = 0; i + 1 < request.messages.size(); ++i) {
      append_turn(prompt.prefix, request.messages[i].role, request.messages[i].content);
    }
    append_turn(prompt.rest, request.messages.back().role, request.messages.back().content);
  }
  prompt.rest.append(assistant_header);
  if (suppress_think) prompt.rest.append(empty_reasoning);
  return prompt;
}

}  // namespace nuvra
