// Arbitrary bytes as a panic message or a transcript: redaction never grows past its limit and ends
// on a whole character, and removing repeated sentences only ever drops whole sentences, so running
// it again changes nothing.
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fuzz/fuzz_checks.h"
#include "core/runtime/report_redaction.h"
#include "core/text/utf8.h"
#include "core/text_rules/repeated_sentences.h"

using nuvra::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string redacted = nuvra::redact_for_report(text, "/home/fuzz");
  check(redacted.size() <= nuvra::max_redacted_bytes);
  std::size_t end = 0;
  for (const nuvra::Utf8Char& c : nuvra::Utf8Chars(redacted)) end = c.offset + c.size;
  check(end == redacted.size());
  check(!nuvra::is_well_formed_utf8(text) || nuvra::is_well_formed_utf8(redacted));

  const std::string kept = nuvra::drop_repeated_sentences(text);
  check(kept.size() <= text.size());
  check(nuvra::drop_repeated_sentences(kept) == kept);
  return 0;
}
