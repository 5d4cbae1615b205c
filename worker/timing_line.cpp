#include "worker/timing_line.h"

#include <fmt/format.h>

#include "core/text/utf8.h"

namespace nuvra {

namespace {

// The purpose comes from the request line: a control character in it (a line feed, an escape
// sequence for the terminal) must not break or forge lines of the log. The backslash is escaped too,
// so every escape reads back one way.
std::string escape_purpose(std::string_view purpose) {
  std::string escaped;
  for (const Utf8Char& c : Utf8Chars(purpose)) {
    const char32_t code = c.code_point;
    if (code == U'\\') {
      escaped += "\\\\";
    } else if (code == U'\n') {
      escaped += "\\n";
    } else if (code == U'\r') {
      escaped += "\\r";
    } else if (code == U'\t') {
      escaped += "\\t";
    } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      escaped += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(code));
    } else {
      escaped.append(purpose.substr(c.offset, c.size));
    }
  }
  return escaped;
}

}  // namespace

std::string format_timing_line(const TimingReport& report) {
  const RequestTimings& t = report.timings;
  const double tokens_per_second =
      t.generation_ms > 0 ? report.generated_tokens / (t.generation_ms / 1000.0) : 0.0;
  return fmt::format(
      "[llm-timing request={} purpose={}] prompt_tokens={} prefill_tokens={} prefix_cache={} "
      "tokenization_ms={:.0f} prefill_ms={:.0f} first_token_ms={:.0f} generation_ms={:.0f} "
      "generated_tokens={} "
      "tokens_per_second={:.1f} total_ms={:.0f}",
      report.request, report.purpose.empty() ? std::string("unknown") : escape_purpose(report.purpose),
      report.prompt_tokens, report.prefill_tokens,
      report.prefix_cache == PrefixCacheOutcome::Hit ? "hit" : "miss", t.tokenization_ms, t.prefill_ms,
      t.first_token_ms, t.generation_ms, report.generated_tokens, tokens_per_second, t.total_ms);
}

}  // namespace nuvra
