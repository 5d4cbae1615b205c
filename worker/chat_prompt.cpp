/*
 * Renders a request as ChatML turns through two append helpers that note each marker's place as
 * they write it, so text that merely looks like a marker is never listed.
 */
#include "worker/chat_prompt.h"

#include <string_view>

namespace nuvra {

namespace {

constexpr std::string_view turn_start = "<|im_start|>";
constexpr std::string_view turn_end = "<|im_end|>";
constexpr std::string_view reasoning_start = "<think>";
constexpr std::string_view reasoning_end = "</think>";

void append_marker(PromptText& out, std::string_view marker) {
  // Must run before the append, while the text's size is still the marker's offset: <|im_start|>
  // on an empty text gives {0, 12}.
  out.markers.push_back({out.text.size(), marker.size()});
  out.text.append(marker);
}

void append_turn(PromptText& out, std::string_view role, std::string_view content) {
  append_marker(out, turn_start);
  out.text.append(role).append("\n").append(content);
  append_marker(out, turn_end);
  out.text.append("\n");
}

}  // namespace

ChatPrompt build_chat_prompt(const WorkerRequest& request, bool suppress_think) {
  ChatPrompt prompt;
  // Once there are messages, the system and user texts are ignored.
  if (request.messages.empty()) {
    append_turn(prompt.rest, "system", request.system);
    append_turn(prompt.rest, "user", request.user);
  } else {
    // Of three messages, 0 and 1 go to the prefix and 2 to the rest.
    for (std::size_t i = 0; i + 1 < request.messages.size(); ++i) {
      append_turn(prompt.prefix, request.messages[i].role, request.messages[i].content);
    }
    append_turn(prompt.rest, request.messages.back().role, request.messages.back().content);
  }
  // This turn gets no end marker, so generation continues inside it.
  append_marker(prompt.rest, turn_start);
  prompt.rest.text.append("assistant\n");
  if (suppress_think) {
    append_marker(prompt.rest, reasoning_start);
    prompt.rest.text.append("\n\n");
    append_marker(prompt.rest, reasoning_end);
    prompt.rest.text.append("\n\n");
  }
  return prompt;
}

}  // namespace nuvra
