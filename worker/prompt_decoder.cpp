/*
 * Turns a prompt into tokens and decodes it, reusing the prefix an earlier request left in
 * sequence 0 when it can. decide_prefix_reuse picks the path: a hit trims the memory back to the
 * prefix and decodes the rest, a miss clears the memory and decodes everything. The cache's count
 * and hash describe what the memory holds, so they are written after the decode has succeeded.
 */
#include "worker/prompt_decoder.h"

#include <chrono>
#include <limits>
#include <span>
#include <vector>

#include "worker/tokenize_text.h"

namespace nuvra {

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr const char* batch_full_message = "Insufficient Space of 4096";

}  // namespace

std::expected<DecodedPrompt, std::string> decode_prompt(llama_context* context, const ChatPrompt& prompt,
                                                        PrefixCacheState& cache, TokenBatch& batch) {
  const llama_vocab* vocabulary = llama_model_get_vocab(llama_get_model(context));
  DecodedPrompt decoded;

  // The vocabulary's automatic leading token belongs once at the start of the whole prompt.
  const auto tokenization_start = Clock::now();
  std::vector<llama_token> prefix_tokens;
  if (!prompt.prefix.text.empty()) {
    // Tokenized apart from the rest, so the prefix's tokens, and with them its fingerprint, do not
    // change with the text after it.
    auto tokens = tokenize_prompt_text(vocabulary, prompt.prefix, true);
    if (!tokens) return std::unexpected(tokens.error());
    prefix_tokens = std::move(*tokens);
  }
  const auto rest_tokens = tokenize_prompt_text(vocabulary, prompt.rest, prompt.prefix.text.empty());
  if (!rest_tokens) return std::unexpected(rest_tokens.error());
  decoded.tokenization_ms = milliseconds_since(tokenization_start);

  // decide_prefix_reuse needs a count that fits 32 bits, so this comes before it and before the
  // narrowing cast.
  if (prefix_tokens.size() > std::numeric_limits<std::uint32_t>::max())
    return std::unexpected(out_of_range_message);
  const auto prefix_count = static_cast<std::uint32_t>(prefix_tokens.size());
  decoded.has_prefix = prefix_count > 0;
  const PrefixDecision decision = decide_prefix_reuse(cache, prefix_tokens);
  decoded.prefix_cache = decision.outcome;

  llama_memory_t memory = llama_get_memory(context);
  if (decision.outcome == PrefixCacheOutcome::Hit) {
    if (cache.token_count > static_cast<std::uint32_t>(std::numeric_limits<llama_pos>::max())) {
      cache.valid = false;
      return std::unexpected("kv cache trim failed: Provided start position is too large for a i32");
    }
    // Whatever followed the prefix (the last rest and answer) goes; the prefix stays.
    llama_memory_seq_rm(memory, 0, static_cast<llama_pos>(cache.token_count), -1);
  } else {
    llama_memory_clear(memory, true);
  }

  // Added in 64 bits, so two large counts cannot overflow before the check.
  const std::int64_t prompt_count =
      std::int64_t{prefix_count} + static_cast<std::int64_t>(rest_tokens->size());
  if (prompt_count > std::numeric_limits<std::int32_t>::max()) return std::unexpected(out_of_range_message);
  decoded.prompt_tokens = static_cast<std::int32_t>(prompt_count);

  batch.clear();
  // On a hit the prefix is already in memory. With 100 prefix and 20 rest tokens, a miss adds 120
  // tokens at positions 0 to 119 and a hit adds 20 at positions 100 to 119; prompt_tokens is 120
  // both times.
  if (decision.outcome == PrefixCacheOutcome::Miss) {
    for (std::uint32_t i = 0; i < prefix_count; ++i) {
      if (!batch.add(prefix_tokens[i], static_cast<llama_pos>(i), false))
        return std::unexpected(batch_full_message);
    }
  }
  for (std::size_t i = 0; i < rest_tokens->size(); ++i) {
    const bool last = i + 1 == rest_tokens->size();
    if (!batch.add((*rest_tokens)[i], static_cast<llama_pos>(prefix_count + i), last)) {
      return std::unexpected(batch_full_message);
    }
  }
  decoded.prefill_tokens = batch.size();

  const auto prefill_start = Clock::now();
  if (auto result = batch.decode(context); !result) return std::unexpected(result.error());
  decoded.prefill_ms = milliseconds_since(prefill_start);

  // Without a prefix the old values stay, and decide_prefix_reuse has already marked them invalid.
  if (decoded.has_prefix) {
    cache.token_count = prefix_count;
    cache.hash = decision.hash;
  }
  return decoded;
}

}  // namespace nuvra
