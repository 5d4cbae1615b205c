/*
 * Collects tokens in one preallocated llama_batch and passes them to llama_decode in slices that
 * point into the same arrays. decode leaves the batch filled, so call clear before adding the next
 * tokens.
 */
#include "worker/token_batch.h"

#include <fmt/format.h>

#include <algorithm>

namespace nuvra {

bool TokenBatch::add(llama_token token, llama_pos position, bool output) {
  // The arrays hold exactly `capacity` entries, so one more token would write past their end.
  if (batch_.n_tokens == capacity) return false;
  const std::int32_t i = batch_.n_tokens++;
  batch_.token[i] = token;
  batch_.pos[i] = position;
  batch_.n_seq_id[i] = 1;
  batch_.seq_id[i][0] = 0;
  batch_.logits[i] = output ? 1 : 0;
  return true;
}

std::expected<void, std::string> TokenBatch::decode(llama_context* context) {
  // At least 1, since a slice of 0 tokens would never advance `start`.
  const auto slice_size = static_cast<std::int32_t>(std::max<std::uint32_t>(1, llama_n_batch(context)));
  std::int32_t start = 0;
  // With n_batch 512, 1000 tokens go as 512 and 488. An empty batch still makes one call, which
  // reports the error for no tokens.
  do {
    const std::int32_t count = std::min(slice_size, batch_.n_tokens - start);
    const llama_batch slice{count,
                            batch_.token + start,
                            nullptr,
                            batch_.pos + start,
                            batch_.n_seq_id + start,
                            batch_.seq_id + start,
                            batch_.logits + start};
    if (const std::int32_t result = llama_decode(context, slice); result != 0) {
      return std::unexpected(decode_error_message(result));
    }
    start += count;
  } while (start < batch_.n_tokens);
  return {};
}

std::string decode_error_message(std::int32_t code) {
  if (code == 1) return "Decode Error 1: NoKvCacheSlot";
  if (code == -1) return "Decode Error -1: n_tokens == 0";
  return fmt::format("Decode Error {}: unknown", code);
}

}  // namespace nuvra
