#pragma once

#include <cstdint>
#include <span>

namespace nuvra {

// What the context memory holds from earlier requests: when `valid`, positions 0 to token_count - 1
// of sequence 0 hold exactly the prefix tokens whose fingerprint is `hash`. One per process.
struct PrefixCacheState {
  bool valid = false;
  std::uint32_t token_count = 0;
  std::uint64_t hash = 0;
};

enum class PrefixCacheOutcome { Hit, Miss };

// The fingerprint of a token list: SipHash-1-3 over the ids as 4-byte little-endian words.
std::uint64_t fingerprint_tokens(std::span<const std::int32_t> tokens);

struct PrefixDecision {
  PrefixCacheOutcome outcome = PrefixCacheOutcome::Miss;
  std::uint64_t hash = 0;  // the prefix's fingerprint; 0 without a prefix
};

// Whether the memory still holds this request's prefix (a hit: only the rest needs decoding) or
// must be cleared (a miss, always so without a prefix). A miss marks the state invalid at once; a
// hit leaves it valid. The count must fit 32 bits (the caller checks).
PrefixDecision decide_prefix_reuse(PrefixCacheState& state, std::span<const std::int32_t> prefix_tokens);

}  // namespace nuvra
