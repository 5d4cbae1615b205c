/*
 * Checks two yes-or-no questions about single code points: is_alphanumeric and is_white_space.
 * Both tests walk a table of the same row type, which mixes members of the property with near
 * misses. Surrogates and values past U+10FFFF belong in the tables too, because the functions take
 * a plain char32_t and must answer false for them.
 */
#include "core/text/unicode_properties.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// One row for either test; why says what the character is and is printed with its code point on
// failure.
struct Case {
  char32_t c;
  bool expected;
  const char* why;
};

TEST(UnicodeProperties, AlphanumericIsAlphabeticOrANumericCategory) {
  // The general category alone does not decide the answer: U+0301 and U+0345 are both Mn, yet only
  // the second is Alphabetic and so true. The numeric categories Nd, Nl and No count whether or
  // not the character is a letter.
  const Case cases[] = {
      {U'a', true, "ASCII letter"},
      {U'Z', true, "ASCII letter"},
      {U'0', true, "ASCII digit"},
      {U'9', true, "ASCII digit"},
      {U'_', false, "ASCII punctuation"},
      {U'-', false, "ASCII punctuation"},
      {U'@', false, "ASCII punctuation"},
      {U' ', false, "blank"},
      {U'\0', false, "NUL"},
      {U'á', true, "accented letter"},
      {U'ñ', true, "accented letter"},
      {U'Ñ', true, "accented capital"},
      {U'ß', true, "sharp s"},
      {U'ẞ', true, "capital sharp s"},
      {U'ς', true, "Greek final sigma"},
      {U'ª', true, "feminine ordinal, Lo"},
      {U'中', true, "ideograph"},
      {U'\x0663', true, "Arabic-Indic digit three, Nd"},
      {U'\x096D', true, "Devanagari digit seven, Nd"},
      {U'\xFF10', true, "fullwidth digit zero, Nd"},
      {U'Ⅻ', true, "Roman numeral twelve, Nl"},
      {U'½', true, "vulgar fraction one half, No"},
      {U'²', true, "superscript two, No"},
      {U'\x2460', true, "circled digit one, No"},
      {U'\x0301', false, "combining acute accent, Mn and not Alphabetic"},
      {U'\x0345', true, "combining Greek ypogegrammeni, Mn and Alphabetic"},
      {U'\x0903', true, "Devanagari sign visarga, Mc and Alphabetic"},
      {U'¿', false, "inverted question mark"},
      {U'\x2019', false, "right single quotation mark"},
      {U'€', false, "currency symbol"},
      {U'😀', false, "emoji"},
      {U'\xFFFD', false, "replacement character"},
      {U'\x00A0', false, "no-break space"},
      {char32_t{0xD800}, false, "surrogate, not a scalar value"},
      {char32_t{0x110000}, false, "beyond Unicode"},
  };
  for (const Case& c : cases) {
    // The cast makes the stream print a number in hex, without leading zeros: U+0663 shows as
    // U+663.
    EXPECT_EQ(is_alphanumeric(c.c), c.expected) << c.why << " U+" << std::hex << static_cast<unsigned>(c.c);
  }
}

TEST(UnicodeProperties, WhiteSpaceIsExactlyTheWhiteSpaceProperty) {
  // U+200B directly follows the run of spaces that ends at U+200A, so it catches a range that is
  // one too long. The low sixteen bits of 0x110020 are 0x0020, the space, so a lookup that dropped
  // the high bits would wrongly answer true.
  const Case cases[] = {
      {U'\t', true, "tab"},
      {U'\n', true, "line feed"},
      {U'\v', true, "vertical tab"},
      {U'\f', true, "form feed"},
      {U'\r', true, "carriage return"},
      {U' ', true, "space"},
      {U'\x0085', true, "next line"},
      {U'\x00A0', true, "no-break space"},
      {U'\x1680', true, "ogham space mark"},
      {U'\x2000', true, "en quad"},
      {U'\x2007', true, "figure space"},
      {U'\x200A', true, "hair space"},
      {U'\x2028', true, "line separator"},
      {U'\x2029', true, "paragraph separator"},
      {U'\x202F', true, "narrow no-break space"},
      {U'\x205F', true, "medium mathematical space"},
      {U'\x3000', true, "ideographic space"},
      {U'\x200B', false, "zero width space"},
      {U'\xFEFF', false, "byte order mark"},
      {U'\x180E', false, "Mongolian vowel separator, no longer a space"},
      {U'\x2060', false, "word joiner"},
      {U'\x1C', false, "file separator, which isspace accepts"},
      {U'\x1F', false, "unit separator, which isspace accepts"},
      {U'\x08', false, "backspace"},
      {U'\0', false, "NUL"},
      {U'a', false, "letter"},
      {char32_t{0x110020}, false, "beyond Unicode"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_white_space(c.c), c.expected) << c.why << " U+" << std::hex << static_cast<unsigned>(c.c);
  }
}

}  // namespace
}  // namespace nuvra
