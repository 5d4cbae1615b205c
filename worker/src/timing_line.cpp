/*
 * Formats the counts and times of one request as a single line of key=value fields, without a line
 * feed.
 */
#include "timing_line.h"

#include <fmt/format.h>

namespace nuvra {

std::string format_timing_line(const TimingReport& report) {
  const RequestTimings& t = report.timings;
  // 30 tokens in 1500 ms give 30 / 1.5 = 20.0; a time of zero gives 0.0 and avoids the division.
  const double tokens_per_second =
      t.generation_ms > 0 ? report.generated_tokens / (t.generation_ms / 1000.0) : 0.0;
  // An empty purpose is shown as "unknown", so the field always has a value.
  return fmt::format(
      "[llm-timing request={} purpose={}] prompt_tokens={} prefill_tokens={} prefix_cache={} "
      "tokenization_ms={:.0f} prefill_ms={:.0f} first_token_ms={:.0f} generation_ms={:.0f} "
      "generated_tokens={} "
      "tokens_per_second={:.1f} total_ms={:.0f}",
      report.request, report.purpose.empty() ? std::string_view("unknown") : report.purpose,
      report.prompt_tokens, report.prefill_tokens,
      report.prefix_cache == PrefixCacheOutcome::Hit ? "hit" : "miss", t.tokenization_ms, t.prefill_ms,
      t.first_token_ms, t.generation_ms, report.generated_tokens, tokens_per_second, t.total_ms);
}

}  // namespace nuvra
