#pragma once

#include <llama.h>

#include <cstdint>
#include <expected>
#include <string>

namespace nuvra {

// The worker's batch of tokens for sequence 0: the prompt's tokens, then one generated token at a
// time. Made per request and released with it.
class TokenBatch {
 public:
  static constexpr std::int32_t capacity = 4096;

  TokenBatch() : batch_(llama_batch_init(capacity, 0, 1)) {}
  ~TokenBatch() { llama_batch_free(batch_); }
  TokenBatch(const TokenBatch&) = delete;
  TokenBatch& operator=(const TokenBatch&) = delete;

  // Adds a token at `position`; `output` asks for its logits. False when the batch is full.
  bool add(llama_token token, llama_pos position, bool output);
  void clear() { batch_.n_tokens = 0; }
  std::int32_t size() const { return batch_.n_tokens; }

  // Decodes the tokens into the context memory, in slices of at most the context's n_batch tokens
  // (the library stops the process on a larger call). The error is the reply text for a failed
  // decode; slices decoded before it stay in the memory.
  [[nodiscard]] std::expected<void, std::string> decode(llama_context* context);

 private:
  llama_batch batch_;
};

// The reply text for a non-zero result of llama_decode.
std::string decode_error_message(std::int32_t code);

}  // namespace nuvra
