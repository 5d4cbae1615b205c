// Arbitrary bytes as text from the speech engine or a page: decoding never fails, the characters tile
// the input exactly, well-formed text survives a decode/encode round trip, and lower-casing and the
// white-space helpers stay inside the text they were given.
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fuzz/fuzz_checks.h"
#include "core/text/case_mapping.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

using nuvra::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::size_t expected_offset = 0;
  bool well_formed = true;
  for (const nuvra::Utf8Char& c : nuvra::Utf8Chars(text)) {
    check(c.offset == expected_offset && c.size >= 1 && c.size <= 4);
    check(nuvra::is_unicode_scalar_value(c.code_point));
    std::string encoded;
    nuvra::append_utf8(encoded, c.code_point);
    if (encoded != text.substr(c.offset, c.size)) well_formed = false;
    expected_offset += c.size;
  }
  check(expected_offset == size);
  check(nuvra::is_well_formed_utf8(text) == well_formed);

  const std::u32string decoded = nuvra::decode_utf8(text);
  check(decoded.size() == nuvra::count_scalar_values(text));
  check(nuvra::utf16_length(text) >= decoded.size());
  if (well_formed) check(nuvra::encode_utf8(decoded) == text);

  const std::string lowered = nuvra::lower_case(text);
  check(nuvra::encode_utf8(nuvra::decode_utf8(lowered)) == lowered);

  const std::string_view trimmed = nuvra::trim_white_space(text);
  check(trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size());
  for (const std::string_view piece : nuvra::split_at_white_space(text)) {
    check(!piece.empty() && piece.data() >= text.data() && piece.data() + piece.size() <= text.data() + size);
  }
  return 0;
}
