#pragma once

#include <string>

namespace nuvra {

// One chat message of a request to the local model: the clean-up and transform prompts build them,
// the worker reads them from its request line. The role ("system", "user" or "assistant" when we
// build it) is any text to the worker, which puts it into the prompt verbatim.
struct ChatMessage {
  std::string role;
  std::string content;

  friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

}  // namespace nuvra
