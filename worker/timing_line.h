#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "worker/prefix_cache.h"

namespace nuvra {

// Milliseconds, from a monotonic clock, of one request's stages.
struct RequestTimings {
  double tokenization_ms = 0;
  double prefill_ms = 0;
  double first_token_ms = 0;  // from the request's start; 0 when no token was sampled
  double generation_ms = 0;
  double total_ms = 0;
};

struct TimingReport {
  std::uint64_t request = 0;  // the request counter, this request included
  std::string_view purpose;
  std::int32_t prompt_tokens = 0;
  std::int32_t prefill_tokens = 0;
  PrefixCacheOutcome prefix_cache = PrefixCacheOutcome::Miss;
  std::int32_t generated_tokens = 0;
  RequestTimings timings;
};

// The line a successful request logs, without its line feed:
// "[llm-timing request=3 purpose=cleanup] prompt_tokens=612 prefill_tokens=41 prefix_cache=hit
// tokenization_ms=2 prefill_ms=180 first_token_ms=196 generation_ms=1450 generated_tokens=38
// tokens_per_second=26.2 total_ms=1650". Milliseconds are rounded to whole numbers (ties to even),
// the rate to one decimal; an empty purpose shows as "unknown". Control characters of the purpose
// (C0, DEL, C1) and the backslash are escaped: "\n", "\r", "\t", "\\", others "\u001b".
std::string format_timing_line(const TimingReport& report);

}  // namespace nuvra
