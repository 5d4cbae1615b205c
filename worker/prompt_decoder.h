#pragma once

#include <llama.h>

#include <cstdint>
#include <expected>
#include <string>

#include "worker/chat_prompt.h"
#include "worker/prefix_cache.h"
#include "worker/token_batch.h"

namespace nuvra {

// What a request's prompt cost, for generation and the timing line.
struct DecodedPrompt {
  std::int32_t prompt_tokens = 0;   // prefix plus rest
  std::int32_t prefill_tokens = 0;  // decoded now: the rest on a hit, everything on a miss
  PrefixCacheOutcome prefix_cache = PrefixCacheOutcome::Miss;
  bool has_prefix = false;
  double tokenization_ms = 0;
  double prefill_ms = 0;
};

// Tokenises the prompt, keeps the context memory's copy of the prefix when it is the same as the
// last request's (trimming what followed it) or clears the memory, and decodes the tokens the
// memory lacks, leaving the logits of the prompt's last token for generation. The error is the
// reply text. On success the state records this prompt's prefix; its `valid` flag is settled when
// the request ends (the caller sets it to `has_prefix`, whatever generation did).
[[nodiscard]] std::expected<DecodedPrompt, std::string> decode_prompt(llama_context* context,
                                                                      const ChatPrompt& prompt,
                                                                      PrefixCacheState& cache,
                                                                      TokenBatch& batch);

}  // namespace nuvra
