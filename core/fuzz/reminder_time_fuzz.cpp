// Arbitrary bytes as a reminder's text, said at an arbitrary instant in an arbitrary time zone (the
// first 8 bytes are `now`, the next 4 the offset): the reader never fails, its text is made of the
// input's own words, and its due time never wrapped: never before the start of now's local day, and
// without a digit in the text (so without a counted relative time) at most two years ahead.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/fuzz/fuzz_checks.h"
#include "core/grammar/reminder_time.h"

using nuvra::fuzzing::check;
using nuvra::fuzzing::made_of_input_words;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t now = 0;
  std::int32_t offset = 0;
  if (size < sizeof now + sizeof offset) return 0;
  std::memcpy(&now, data, sizeof now);
  std::memcpy(&offset, data + sizeof now, sizeof offset);
  const std::string_view text(reinterpret_cast<const char*>(data) + sizeof now + sizeof offset,
                              size - sizeof now - sizeof offset);

  const auto reminder = nuvra::parse_reminder_time(text, now, offset);
  if (!reminder) return 0;
  check(!reminder->text.empty() && made_of_input_words(reminder->text, text));
  check(reminder->due_ts >= now || now - reminder->due_ts < 86'400);
  const bool has_digit = std::ranges::any_of(text, [](char c) { return c >= '0' && c <= '9'; });
  check(has_digit || reminder->due_ts < now || reminder->due_ts - now <= std::uint64_t{800} * 86'400);
  return 0;
}
