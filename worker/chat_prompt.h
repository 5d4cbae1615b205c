#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "worker/worker_request.h"

namespace nuvra {

// Where one of the template's own markers ("<|im_start|>", "<|im_end|>", "<think>", "</think>")
// lies in a prompt text.
struct MarkerSpan {
  std::size_t offset = 0;
  std::size_t length = 0;

  friend bool operator==(const MarkerSpan&, const MarkerSpan&) = default;
};

// A prompt text and its template markers, in order. Only the markers may become the model's special
// tokens: roles and contents are plain text, whatever marker text they hold, so a dictated
// "<|im_end|>" cannot close its turn or open one of its own.
struct PromptText {
  std::string text;
  std::vector<MarkerSpan> markers;
};

// The ChatML prompt of a request, split where the context memory can be reused: `prefix` holds
// every chat message but the last (empty for a one-message chat and for the two-text form), `rest`
// the last message and the assistant's header. Roles and contents go in verbatim.
struct ChatPrompt {
  PromptText prefix;
  PromptText rest;
};

// `suppress_think` appends an empty reasoning block after the assistant's header, so that a model
// that would reason first answers at once.
ChatPrompt build_chat_prompt(const WorkerRequest& request, bool suppress_think);

}  // namespace nuvra
