/*
 * Classifies characters with plain range tests for ASCII and ICU property lookups for the rest.
 */
#include "core/text/unicode_properties.h"

#include <unicode/uchar.h>

#include "core/text/utf8.h"

namespace nuvra {

bool is_alphanumeric(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
  // Checked before the cast, because UChar32 is signed and large values would turn negative.
  if (!is_unicode_scalar_value(c)) return false;
  const auto code_point = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(code_point, UCHAR_ALPHABETIC)) return true;
  const auto category = u_charType(code_point);
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

bool is_white_space(char32_t c) {
  // Tab to carriage return is U+0009 to U+000D, vertical tab and form feed included.
  if (c < 0x80) return c == U' ' || (c >= U'\t' && c <= U'\r');
  return is_unicode_scalar_value(c) && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

}  // namespace nuvra
