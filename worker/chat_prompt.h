#pragma once

#include <string>

#include "worker/worker_request.h"

namespace nuvra {

// The ChatML prompt of a request, split where the context memory can be reused: `prefix` holds
// every chat message but the last (empty for a one-message chat and for the two-text form), `rest`
// the last message and the assistant's header. Roles and contents go in verbatim: marker text
// inside them is not neutralised.
struct ChatPrompt {
  std::string prefix;
  std::string rest;
};

// `suppress_think` appends an empty reasoning block after the assistant's header, so that a model
// that would reason first answers at once.
ChatPrompt build_chat_prompt(const WorkerRequest& request, bool suppress_think);

}  // namespace nuvra
