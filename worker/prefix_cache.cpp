/*
 * Compares a new prefix with the recorded one by count and fingerprint, so the earlier tokens
 * themselves need not be kept.
 */
#include "worker/prefix_cache.h"

#include <string>

#include "core/crypto/sip_hash.h"

namespace nuvra {

std::uint64_t fingerprint_tokens(std::span<const std::int32_t> tokens) {
  std::string bytes;
  bytes.reserve(tokens.size() * 4);
  for (const std::int32_t token : tokens) {
    const auto value = static_cast<std::uint32_t>(token);
    // Lowest byte first: token 258 gives 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  }
  return sip_hash_1_3(bytes);
}

PrefixDecision decide_prefix_reuse(PrefixCacheState& state, std::span<const std::int32_t> prefix_tokens) {
  if (prefix_tokens.empty()) {
    state.valid = false;
    return {};
  }
  const std::uint64_t hash = fingerprint_tokens(prefix_tokens);
  const bool hit = state.valid && state.token_count == prefix_tokens.size() && state.hash == hash;
  // Cleared on a miss before the caller touches the memory, so a later failure cannot leave a
  // stale claim.
  state.valid = hit;
  return {hit ? PrefixCacheOutcome::Hit : PrefixCacheOutcome::Miss, hash};
}

}  // namespace nuvra
