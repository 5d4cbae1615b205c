#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/local_model/chat_message.h"

namespace nuvra {

inline constexpr std::int32_t default_max_tokens = 400;

// One request line. A non-empty `messages` selects the chat form and `system` and `user` are then
// ignored; otherwise the prompt is built from `system` and `user`.
struct WorkerRequest {
  std::vector<ChatMessage> messages;
  std::string system;
  std::string user;
  std::int32_t max_tokens = default_max_tokens;  // negative budgets are accepted and generate nothing
  std::string purpose;                           // a label for the timing line only
};

}  // namespace nuvra
