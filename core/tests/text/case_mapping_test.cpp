/*
 * Compares lower-casing results with tables of literal inputs and answers. Whole texts go through
 * lower_case, whose result may hold more characters than its input and depends on a capital
 * sigma's neighbours. Single code points go through lower_case_char, which returns one code point
 * and sees no neighbours, so the two can differ for the same character. A row's label is printed
 * when its expectation fails.
 */
#include "core/text/case_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvra {
namespace {

TEST(CaseMapping, LowerCasesWholeTextsWithFullMappings) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // In the last row the lone C3 gives one U+FFFD and the encoded surrogate ED A0 80 gives three,
  // one per byte. Its literals are split because B is a hex digit and would be read into the
  // escape before it.
  const Case cases[] = {
      {"empty", "", ""},
      {"ascii", "Kovi, NEW Task 42!", "kovi, new task 42!"},
      {"spanish", "¿QUÉ? Ñandú ÁÉÍÓÚÜ", "¿qué? ñandú áéíóúü"},
      {"dotted capital I becomes two characters", "İstanbul", "i\xCC\x87stanbul"},
      {"Turkish letters under the language-neutral rules", "DIŞ ı", "diş ı"},
      {"capital sharp s", "STRAẞE", "straße"},
      {"sharp s has no lower-case change", "ß", "ß"},
      {"titlecase digraph", "ǅemal", "ǆemal"},
      {"kelvin sign", "\xE2\x84\xAA", "k"},
      {"roman numeral", "Ⅻ", "ⅻ"},
      {"uncased characters stay", "½ ² ٣ 😀 中", "½ ² ٣ 😀 中"},
      {"combining marks stay", "E\xCC\x81", "e\xCC\x81"},
      {"ill-formed bytes become U+FFFD",
       "A\xC3"
       "B\xED\xA0\x80",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lower_case(c.text), c.expected) << c.name;
  }
}

TEST(CaseMapping, CapitalSigmaIsFinalOnlyWhereItEndsAWord) {
  struct Case {
    const char* why;
    std::string text;
    std::string expected;
  };
  // A sigma becomes ς when a cased letter stands before it and none after it, looking past
  // case-ignorable characters both ways. In "ΑΣ'Α" the apostrophe is skipped, the second Α is
  // found, and the sigma stays σ.
  const Case cases[] = {
      {"end of text", "ΟΔΟΣ", "οδος"},
      {"before a blank", "ΟΔΟΣ ΚΑΙ", "οδος και"},
      {"start of a word", "ΣΟΦΙΑ", "σοφια"},
      {"inside a word", "ΑΣΑ", "ασα"},
      {"alone: nothing cased before it", "Σ", "σ"},
      {"after a digit, which is not cased", "1Σ", "1σ"},
      {"before a digit, which is not cased", "ΑΣ1", "ας1"},
      {"before an apostrophe at the end", "ΑΣ'", "ας'"},
      {"an apostrophe before a letter is looked past", "ΑΣ'Α", "ασ'α"},
      {"a full stop is case-ignorable too", "Α.Σ", "α.ς"},
      {"a combining mark is looked past after", "ΑΣ\xCC\x81", "ας\xCC\x81"},
      {"a combining mark is looked past before a letter",
       "ΑΣ\xCC\x81"
       "Β",
       "ασ\xCC\x81"
       "β"},
      {"latin letters count as cased", "AΣ", "aς"},
      {"every word of a sentence", "ΟΔΟΣ, ΝΙΚΟΣ.", "οδος, νικος."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lower_case(c.text), c.expected) << c.why;
  }
}

TEST(CaseMapping, LowerCasesOneCharacterToTheFirstOfItsFullMapping) {
  struct Case {
    char32_t c;
    char32_t expected;
    const char* why;
  };
  // The last two rows are not scalar values and come back unchanged, whereas lower_case turns
  // ill-formed bytes into U+FFFD.
  const Case cases[] = {
      {U'A', U'a', "ASCII"},
      {U'a', U'a', "already lower case"},
      {U'@', U'@', "punctuation"},
      {U'Ñ', U'ñ', "Spanish capital"},
      {U'Á', U'á', "Spanish capital"},
      {U'İ', U'i', "first of i and U+0307"},
      {U'I', U'i', "no dotless i"},
      {U'Σ', U'σ', "no context for a single character"},
      {U'ẞ', U'ß', "capital sharp s"},
      {U'\x212A', U'k', "kelvin sign"},
      {U'Ⅻ', U'ⅻ', "roman numeral"},
      {U'😀', U'😀', "emoji"},
      {U'\xFFFD', U'\xFFFD', "replacement character"},
      {char32_t{0xD800}, char32_t{0xD800}, "surrogate"},
      {char32_t{0x110000}, char32_t{0x110000}, "beyond Unicode"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lower_case_char(c.c), c.expected) << c.why;
  }
}

}  // namespace
}  // namespace nuvra
