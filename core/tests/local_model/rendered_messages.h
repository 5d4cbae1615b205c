#pragma once

#include <span>
#include <string>

#include "core/local_model/chat_message.h"

namespace nuvra::test {

// A prompt's messages as one text for snapshot comparisons: "=== {role}\n{content}\n" each.
inline std::string render_messages(std::span<const ChatMessage> messages) {
  std::string rendered;
  for (const ChatMessage& message : messages)
    rendered.append("=== ").append(message.role).append("\n").append(message.content).append("\n");
  return rendered;
}

}  // namespace nuvra::test
