/*
 * Compares complete lines from format_timing_line with literal text, so a change in field order,
 * spacing, rounding or escaping fails a test.
 */
#include "worker/timing_line.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(TimingLine, RoundsMillisecondsToWholeNumbersTiesToEven) {
  // The rate is 38 tokens / 1.45 s = 26.2. Of the times, 196.5 and 1650.5 lie exactly halfway and
  // go down to the even 196 and 1650.
  TimingReport report{
      3, "cleanup", 612, 41, PrefixCacheOutcome::Hit, 38, {2.4, 180.2, 196.5, 1450.0, 1650.5}};
  EXPECT_EQ(format_timing_line(report),
            "[llm-timing request=3 purpose=cleanup] prompt_tokens=612 prefill_tokens=41 prefix_cache=hit "
            "tokenization_ms=2 prefill_ms=180 first_token_ms=196 generation_ms=1450 generated_tokens=38 "
            "tokens_per_second=26.2 total_ms=1650");
  // Halves are exact in binary, so these are true ties: 2.5 goes down to 2, 3.5 up to 4 and 0.5
  // down to 0.
  report.timings = {2.5, 3.5, 0.5, 1000.0, 0.49};
  report.generated_tokens = 5;
  EXPECT_EQ(format_timing_line(report),
            "[llm-timing request=3 purpose=cleanup] prompt_tokens=612 prefill_tokens=41 prefix_cache=hit "
            "tokenization_ms=2 prefill_ms=4 first_token_ms=0 generation_ms=1000 generated_tokens=5 "
            "tokens_per_second=5.0 total_ms=0");
}

TEST(TimingLine, NamesAnEmptyPurposeUnknownAndShowsNoRateWithoutGenerationTime) {
  // A generation time of 0 must give the rate 0.0 instead of a division by zero.
  const TimingReport report{12, "", 30, 30, PrefixCacheOutcome::Miss, 0, {0.2, 1.7, 0, 0, 2.2}};
  EXPECT_EQ(format_timing_line(report),
            "[llm-timing request=12 purpose=unknown] prompt_tokens=30 prefill_tokens=30 prefix_cache=miss "
            "tokenization_ms=0 prefill_ms=2 first_token_ms=0 generation_ms=0 generated_tokens=0 "
            "tokens_per_second=0.0 total_ms=2");
}

TEST(TimingLine, EscapesControlCharactersOfThePurpose) {
  struct Case {
    std::string purpose;
    std::string shown;
  };
  // The NUL is appended as a separate string because a string built from a plain literal would end
  // before it.
  const Case cases[] = {
      {"a\nb", "a\\nb"},
      {"x\r\t\\y", "x\\r\\t\\\\y"},
      {std::string("\x1b[2Jz\x7f", 6) + std::string(1, '\0'), "\\u001b[2Jz\\u007f\\u0000"},
      {"\u0085caf\u00e9 \u2028", "\\u0085caf\u00e9 \u2028"},  // NEL is C1; é and U+2028 stay
  };
  for (const auto& [purpose, shown] : cases) {
    const TimingReport report{1, purpose, 1, 1, PrefixCacheOutcome::Miss, 0, {}};
    EXPECT_TRUE(format_timing_line(report).starts_with("[llm-timing request=1 purpose=" + shown + "] "))
        << format_timing_line(report);
  }
}

}  // namespace
}  // namespace nuvra
