#pragma once

#include <llama.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>

#include "worker/token_batch.h"

namespace nuvra {

struct GeneratedAnswer {
  std::string text;  // trimmed of Unicode white space
  std::int32_t generated_tokens = 0;
  double first_token_ms = 0;  // since the request's start; 0 when nothing was sampled
  double generation_ms = 0;
};

// Generates greedily after a decoded prompt of `prompt_tokens` tokens: one token for every position
// from prompt_tokens to prompt_tokens + max_tokens inclusive (so max_tokens + 1 at most, none for a
// negative budget), stopping early at an end-of-generation token, which is not part of the answer.
// Every answer token is decoded into the context memory, the last one included. Control tokens
// show as their marker text. The error is the reply text; the partial answer is then discarded.
[[nodiscard]] std::expected<GeneratedAnswer, std::string> generate_greedy(
    llama_context* context, TokenBatch& batch, std::int32_t prompt_tokens, std::int32_t max_tokens,
    std::chrono::steady_clock::time_point request_start);

}  // namespace nuvra
