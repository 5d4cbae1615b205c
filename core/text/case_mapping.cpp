#include "core/text/case_mapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "core/text/utf8.h"

namespace nuvra {
namespace {

constexpr char32_t capital_sigma = U'\u03A3';
constexpr char32_t final_small_sigma = U'\u03C2';
// ICU's root locale: no Turkish, Azeri or Lithuanian rules, whatever the process locale says.
constexpr const char* root_locale = "";

constexpr char32_t ascii_lower_case(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// The full lower-case mapping of one scalar value taken alone, in UTF-16. Full mappings of a
// single character are at most a few code units long.
struct LowerMapping {
  std::array<UChar, 8> units{};
  std::int32_t length = 0;
};

LowerMapping full_lower_mapping(char32_t c) {
  std::array<UChar, U16_MAX_LENGTH> source{};
  std::int32_t source_length = 0;
  U16_APPEND_UNSAFE(source.data(), source_length, c);
  LowerMapping mapping;
  UErrorCode status = U_ZERO_ERROR;
  mapping.length = u_strToLower(mapping.units.data(), static_cast<std::int32_t>(mapping.units.size()),
                                source.data(), source_length, root_locale, &status);
  if (U_FAILURE(status)) {
    // Not expected for one character; keeping it unchanged is the safe answer.
    std::copy_n(source.begin(), source_length, mapping.units.begin());
    mapping.length = source_length;
  }
  return mapping;
}

bool is_cased(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED); }

bool is_case_ignorable(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASE_IGNORABLE);
}

// Whether the first character in [first, last) that is not case-ignorable is cased.
template <typename Iterator>
bool cased_past_ignorables(Iterator first, Iterator last) {
  const Iterator found = std::find_if_not(first, last, is_case_ignorable);
  return found != last && is_cased(*found);
}

// Unicode's Final_Sigma condition for the character at `index`. Each scan stops at the first
// character that is not case-ignorable, so a whole text costs linear time.
bool ends_word(const std::u32string& chars, std::size_t index) {
  const auto at = chars.begin() + static_cast<std::ptrdiff_t>(index);
  return cased_past_ignorables(std::make_reverse_iterator(at), chars.rend()) &&
         !cased_past_ignorables(at + 1, chars.end());
}

}  // namespace

// Character by character rather than one u_strToLower call over the whole text: ICU's string
// functions take 32-bit lengths, and the result is the same (the sigma rule is the only context
// rule of the root locale).
std::string lower_case(std::string_view text) {
  const std::u32string chars = decode_utf8(text);
  std::string lowered;
  lowered.reserve(text.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c < 0x80) {
      lowered.push_back(static_cast<char>(ascii_lower_case(c)));
    } else if (c == capital_sigma && ends_word(chars, i)) {
      append_utf8(lowered, final_small_sigma);
    } else {
      const LowerMapping mapping = full_lower_mapping(c);
      for (std::int32_t unit = 0; unit < mapping.length;) {
        UChar32 code_point = 0;
        U16_NEXT(mapping.units.data(), unit, mapping.length, code_point);
        append_utf8(lowered, static_cast<char32_t>(code_point));
      }
    }
  }
  return lowered;
}

char32_t lower_case_char(char32_t c) {
  if (c < 0x80) return ascii_lower_case(c);
  if (!is_unicode_scalar_value(c)) return c;
  const LowerMapping mapping = full_lower_mapping(c);
  if (mapping.length == 0) return c;
  UChar32 first = 0;
  U16_GET(mapping.units.data(), 0, 0, mapping.length, first);
  return static_cast<char32_t>(first);
}

}  // namespace nuvra
