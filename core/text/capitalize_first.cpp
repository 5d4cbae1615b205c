#include "core/text/capitalize_first.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <cstdint>

#include "core/text/utf8.h"

namespace nuvra {
namespace {

// ICU's root locale: no Turkish dotted capital I, whatever the process locale says.
constexpr const char* root_locale = "";

// The full upper-case mapping of one scalar value, as UTF-8.
std::string full_upper_mapping(char32_t c) {
  std::array<UChar, U16_MAX_LENGTH> source{};
  std::int32_t source_length = 0;
  U16_APPEND_UNSAFE(source.data(), source_length, c);
  // A single character's full mapping is at most three characters (Unicode's SpecialCasing).
  std::array<UChar, 8> mapped{};
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t mapped_length = u_strToUpper(mapped.data(), static_cast<std::int32_t>(mapped.size()),
                                                  source.data(), source_length, root_locale, &status);
  std::string utf8;
  if (U_FAILURE(status)) {
    append_utf8(utf8, c);
    return utf8;
  }
  for (std::int32_t i = 0; i < mapped_length;) {
    UChar32 unit = 0;
    U16_NEXT_UNSAFE(mapped.data(), i, unit);
    append_utf8(utf8, static_cast<char32_t>(unit));
  }
  return utf8;
}

}  // namespace

std::string capitalize_first(std::string_view word) {
  if (word.empty()) return std::string(word);
  const Utf8Char first = *Utf8Chars(word).begin();
  if (!is_well_formed_utf8(word.substr(0, first.size))) return std::string(word);
  return full_upper_mapping(first.code_point) + std::string(word.substr(first.size));
}

}  // namespace nuvra
