/*
 * Checks splitting, searching and trimming of UTF-8 text at Unicode white space. The functions
 * work on whole characters but report byte offsets or views, so the tables use blanks of one to
 * three bytes. Ill-formed bytes count as ordinary content and must come through unchanged. Split
 * pieces and trimmed text point into the input, which must therefore outlive them.
 */
#include "core/text/white_space_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

TEST(WhiteSpaceText, SplitsAtRunsOfUnicodeWhiteSpace) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string_view> pieces;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"white space only", " \t\r\n\u00A0\u3000", {}},
      {"one word", "kovi", {"kovi"}},
      {"runs and ends", "  Kovi,\t\tenter.\n", {"Kovi,", "enter."}},
      {"no-break and ideographic spaces", "a\u00A0b\u3000c", {"a", "b", "c"}},
      {"next line and line separator", "a\u0085b\u2028c", {"a", "b", "c"}},
      {"zero width space joins", "a\u200Bb c", {"a\u200Bb", "c"}},
      {"unit separator joins",
       "a\x1F"
       "b",
       {"a\x1F"
        "b"}},
      {"ill-formed bytes stay inside their piece", "a\xFF b\xE2\x82", {"a\xFF", "b\xE2\x82"}},
      {"a truncated sequence does not swallow the blank after it", "\xE2\x82 x", {"\xE2\x82", "x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_at_white_space(c.text), c.pieces) << c.name;
  }
}

TEST(WhiteSpaceText, FindsTheFirstWhiteSpaceCharacter) {
  struct Case {
    std::string text;
    std::size_t offset;
  };
  const Case cases[] = {
      {"", 0},
      {"kovi", 4},
      {"Kovi,\tenter", 5},
      {"señor\u00A0x", 6},
      {"a\u200Bb\u3000c", 5},
      {"\xE2\x82 x", 2},
      {"a\x1F"
       "b",
       3},
      {" a", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(find_white_space(c.text), c.offset) << c.text;
}

TEST(WhiteSpaceText, PiecesAreSlicesOfTheInput) {
  const std::string text = "\u3000hola  mundo";
  const std::vector<std::string_view> pieces = split_at_white_space(text);
  // The pieces are indexed below, so a wrong count has to end the test.
  ASSERT_EQ(pieces.size(), 2u);
  // U+3000 takes three bytes, so "hola" starts at 3; its four letters and two blanks put "mundo"
  // at 9.
  EXPECT_EQ(pieces[0].data(), text.data() + 3);
  EXPECT_EQ(pieces[1].data(), text.data() + 9);
  EXPECT_EQ(trim_white_space(text).data(), text.data() + 3);
}

TEST(WhiteSpaceText, TrimsEitherEndOrBoth) {
  struct Case {
    std::string text;
    std::string_view both;
    std::string_view leading;
    std::string_view trailing;
  };
  // Blanks between words stay in all three results. U+200B is not white space, so it is kept at
  // both ends, as is the unfinished byte C3.
  const Case cases[] = {
      {"", "", "", ""},
      {" \n\t ", "", "", ""},
      {"a", "a", "a", "a"},
      {"  a  b  ", "a  b", "a  b  ", "  a  b"},
      {"\u3000Ana\u00A0", "Ana", "Ana\u00A0", "\u3000Ana"},
      {"\u2029x\u0085", "x", "x\u0085", "\u2029x"},
      {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},
      {" \xC3", "\xC3", "\xC3", " \xC3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_white_space(c.text), c.both) << c.text;
    EXPECT_EQ(trim_leading_white_space(c.text), c.leading) << c.text;
    EXPECT_EQ(trim_trailing_white_space(c.text), c.trailing) << c.text;
  }
}

}  // namespace
}  // namespace nuvra
