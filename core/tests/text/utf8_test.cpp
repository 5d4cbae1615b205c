/*
 * Checks the UTF-8 layer: decoding and encoding, counting, judging well-formedness, repairing, and
 * finding an unfinished end. The shared rule is how ill-formed bytes are cut up: a cut-off
 * sequence that could still have been completed gives one U+FFFD, and other bad bytes give one
 * each. Decoding, counting and repair are held to that rule by tables. The well-formedness check
 * is also compared with the decoder over many generated sequences, so a change to either must keep
 * the two in step.
 */
#include "core/text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

// Short name that keeps the tables readable.
constexpr char32_t fffd = replacement_character;

TEST(Utf8, DecodesEveryCharacterWithItsBytes) {
  // sizes holds the number of source bytes behind each code point, so it has as many entries as
  // code_points and adds up to the text's length.
  struct Case {
    const char* name;
    std::string text;
    std::u32string code_points;
    std::vector<std::size_t> sizes;
  };
  // E2 82 is the valid start of a three-byte character, so it gives one U+FFFD of size 2. E0 80 AF
  // gives three of size 1: after E0 only A0 to BF may follow, so E0 stands alone, and 80 and AF
  // are then stray continuation bytes.
  const Case cases[] = {
      {"empty", "", U"", {}},
      {"ascii", "Ab1", U"Ab1", {1, 1, 1}},
      {"spanish accents", "ñÁ", U"ñÁ", {2, 2}},
      {"three bytes", "€", U"€", {3}},
      {"emoji", "😀", U"😀", {4}},
      {"boundaries",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       U"\x7F\x80\x7FF\x800\xFFFF\x10000\x10FFFF",
       {1, 2, 2, 3, 3, 4, 4}},
      {"nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3), {1, 1, 1}},
      {"lone continuation byte", "a\x80z", {U'a', fffd, U'z'}, {1, 1, 1}},
      {"two continuation bytes", "\x80\xBF", {fffd, fffd}, {1, 1}},
      {"truncated two-byte at end", "a\xC3", {U'a', fffd}, {1, 1}},
      {"truncated two-byte before ascii",
       "\xC3"
       "A",
       {fffd, U'A'},
       {1, 1}},
      {"truncated three-byte at end", "\xE2\x82", {fffd}, {2}},
      {"truncated three-byte before ascii",
       "\xE2\x82"
       "A",
       {fffd, U'A'},
       {2, 1}},
      {"truncated four-byte at end", "\xF0\x9F\x98", {fffd}, {3}},
      {"truncated four-byte before a valid character", "\xF0\x9F\xC3\xB1", {fffd, U'ñ'}, {2, 2}},
      {"overlong two-byte NUL", "\xC0\x80", {fffd, fffd}, {1, 1}},
      {"overlong two-byte", "\xC1\xBF", {fffd, fffd}, {1, 1}},
      {"overlong three-byte", "\xE0\x80\xAF", {fffd, fffd, fffd}, {1, 1, 1}},
      {"overlong three-byte of U+07FF", "\xE0\x9F\xBF", {fffd, fffd, fffd}, {1, 1, 1}},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", {fffd, fffd, fffd, fffd}, {1, 1, 1, 1}},
      {"high surrogate", "\xED\xA0\x80", {fffd, fffd, fffd}, {1, 1, 1}},
      {"low surrogate", "\xED\xBF\xBF", {fffd, fffd, fffd}, {1, 1, 1}},
      {"last character before the surrogates", "\xED\x9F\xBF", U"\xD7FF", {3}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {fffd, fffd, fffd, fffd}, {1, 1, 1, 1}},
      {"never a lead byte", "\xF5\x80\xFE\xFF", {fffd, fffd, fffd, fffd}, {1, 1, 1, 1}},
      {"encoded replacement character is itself", "\xEF\xBF\xBD", {fffd}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_utf8(c.text), c.code_points);
    std::vector<std::size_t> sizes;
    // Running sum of the sizes so far. Each character must start exactly there, which proves that
    // no byte is skipped or read twice.
    std::size_t expected_offset = 0;
    for (const Utf8Char& decoded : Utf8Chars(c.text)) {
      EXPECT_EQ(decoded.offset, expected_offset);
      expected_offset += decoded.size;
      sizes.push_back(decoded.size);
    }
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(expected_offset, c.text.size());
  }
}

TEST(Utf8, CharactersWorkWithRangeAlgorithms) {
  // Split because b is a hex digit and would be read into the escape \xFF.
  const std::string text =
      "a\xFF"
      "bé";
  const Utf8Chars chars(text);
  // The characters are a, U+FFFD for the byte FF, b and é. FF takes one byte, so b is at offset 2.
  EXPECT_EQ(std::ranges::distance(chars), 4);
  const auto found = std::ranges::find(chars, U'b', &Utf8Char::code_point);
  // Must stop the test here, since the next lines dereference found.
  ASSERT_NE(found, chars.end());
  EXPECT_EQ(found->offset, 2u);
  EXPECT_EQ(std::next(found)->code_point, U'é');
  EXPECT_TRUE(Utf8Chars("").empty());
}

TEST(Utf8, EncodesScalarValuesAndReplacesEverythingElse) {
  using namespace std::string_view_literals;
  // The values sit at the edges of the one- to four-byte encodings and on both sides of the
  // surrogate gap. The sv suffix keeps the length; built from a plain pointer, the view would end
  // at the leading U+0000 and be empty.
  const std::u32string_view scalar_values = U"\x00\x7F\x80\x7FF\x800\xD7FF\xE000\xFFFF\x10000\x10FFFF"sv;
  EXPECT_EQ(decode_utf8(encode_utf8(scalar_values)), scalar_values);
  EXPECT_EQ(encode_utf8(U"ñ😀"), "ñ😀");

  for (const char32_t not_scalar :
       {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    // Starts non-empty to show that append_utf8 adds to the string and does not replace it.
    std::string out = "x";
    append_utf8(out, not_scalar);
    EXPECT_EQ(out, "x\xEF\xBF\xBD") << std::hex << static_cast<unsigned long>(not_scalar);
  }
}

TEST(Utf8, CountsScalarValuesAndUtf16Units) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t scalar_values;
    std::size_t utf16_units;
  };
  // A code point above U+FFFF takes two UTF-16 units. The family is three emoji and two joiners: 5
  // scalar values and 3 * 2 + 2 = 8 units. A cut-off emoji counts as one U+FFFD, so it takes one
  // unit, not two.
  const Case cases[] = {
      {"empty", "", 0, 0},
      {"ascii", "Hi, Ana", 7, 7},
      {"spanish", "ñandú", 5, 5},
      {"decomposed accent", "e\xCC\x81", 2, 2},
      {"dotted capital I", "İ", 1, 1},
      {"emoji", "😀", 1, 2},
      {"emoji inside text", "a😀b", 3, 4},
      {"family emoji sequence", "👨‍👩‍👧", 5, 8},
      {"highest code point", "\xF4\x8F\xBF\xBF", 1, 2},
      {"last BMP code point", "\xEF\xBF\xBF", 1, 1},
      {"truncated sequence counts once", "a\xE2\x82", 2, 2},
      {"overlong counts per byte", "\xC0\x80", 2, 2},
      {"truncated four-byte counts once, in the BMP", "\xF0\x9F\x98", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(count_scalar_values(c.text), c.scalar_values);
    EXPECT_EQ(utf16_length(c.text), c.utf16_units);
  }
}

TEST(Utf8, AcceptsOnlyWellFormedUtf8) {
  // EF BB BF, the byte order mark, is an ordinary character here. ED 9F BF is the last one before
  // the surrogates.
  for (const std::string good : {"", "plain", "caf\xC3\xA9", "\xE2\x80\x94", "\xF0\x9F\x98\x80",
                                 "\xEF\xBB\xBF", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"}) {
    EXPECT_TRUE(is_well_formed_utf8(good)) << testing::PrintToString(good);
  }
  // Some of these put valid text before the bad bytes, so an answer based on the start alone would
  // fail.
  for (const std::string bad : {"\xC3", "\xFF", "\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "ok\xE2\x82", "\xC3(", "\xF0\x9F\x98",
                                "long ascii run, then \x80", "caf\xC3\xA9 \xED\xA0\x80"}) {
    EXPECT_FALSE(is_well_formed_utf8(bad)) << testing::PrintToString(bad);
  }
}

// Long ASCII runs are checked eight bytes at a time, so each sequence is tried at every offset.
TEST(Utf8, JudgesASequenceAtEveryPlaceInALongAsciiText) {
  struct Case {
    std::string sequence;
    bool well_formed;
  };
  const Case cases[] = {
      {"\xC3\xA9", true},      {"\xF0\x9F\x98\x80", true},  {"\x7F", true},  {"\x80", false}, {"\xC3", false},
      {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xFF", false},
  };
  for (const Case& c : cases) {
    // 24 letters make three eight-byte steps. Offsets 0 to 24 put the sequence at each position
    // within a step, across the step borders and at the very end.
    for (std::size_t at = 0; at <= 24; ++at) {
      std::string text(24, 'a');
      text.insert(at, c.sequence);
      EXPECT_EQ(is_well_formed_utf8(text), c.well_formed) << testing::PrintToString(text);
    }
  }
}

// The eight-byte fast path must judge every sequence as the decoder reads it, at the start of a text
// and after a skipped run of ASCII: well-formed exactly when no character decodes from ill-formed
// bytes. Every lead byte with every second byte, and longer sequences with the bytes at the edges of
// the ranges that Unicode allows after each lead.
TEST(Utf8, WellFormednessAgreesWithTheDecoderAcrossTheEightByteSteps) {
  // U+FFFD alone does not prove an error, since a text may contain it as EF BF BD. Only one
  // decoded from other bytes counts.
  const auto decodes_cleanly = [](const std::string& text) {
    return std::ranges::none_of(Utf8Chars(text), [&](const Utf8Char& c) {
      return c.code_point == fffd && text.substr(c.offset, c.size) != "\xEF\xBF\xBD";
    });
  };
  // Collected rather than asserted one by one, so that a broken fast path gives one message with a
  // count and an example.
  std::vector<std::string> disagreements;
  const auto compare_with_decoder = [&](const std::string& sequence) {
    // Nine letters fill one eight-byte step and leave one over, so the sequence starts inside the
    // next step.
    for (const std::size_t ascii_before : {0u, 9u}) {
      const std::string text = std::string(ascii_before, 'a') + sequence;
      if (is_well_formed_utf8(text) != decodes_cleanly(text)) disagreements.push_back(text);
    }
  };
  // 80 and BF bound the usual second byte, while four leads are narrower: E0 needs at least A0, ED
  // at most 9F, F0 at least 90 and F4 at most 8F. 7F and C0 lie just outside.
  const char second_edges[] = {'\x7F', '\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF', '\xC0'};
  const char continuation_edges[] = {'\x7F', '\x80', '\xBF', '\xC0'};
  for (unsigned lead = 0; lead <= 0xFF; ++lead) {
    const std::string one(1, static_cast<char>(lead));
    compare_with_decoder(one);
    for (unsigned second = 0; second <= 0xFF; ++second) compare_with_decoder(one + static_cast<char>(second));
    // No lead below E0 starts a sequence of more than two bytes, so the pairs above cover it.
    if (lead < 0xE0) continue;
    for (const char second : second_edges) {
      for (const char third : continuation_edges) {
        compare_with_decoder(one + second + third);
        // Likewise, only leads from F0 up can have a fourth byte.
        if (lead < 0xF0) continue;
        for (const char fourth : continuation_edges) compare_with_decoder(one + second + third + fourth);
      }
    }
  }
  // The streamed part runs only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(disagreements.empty()) << disagreements.size() << " texts, the first "
                                     << testing::PrintToString(disagreements.front());
}

TEST(Utf8, WellFormednessAndRepair) {
  struct Case {
    const char* name;
    std::string text;
    bool well_formed;
    std::string repaired;
  };
  // Well-formed text must come back unchanged, including a U+FFFD that was already written in it.
  // Elsewhere the repair follows the decoder's cuts: F0 9F 98 becomes one U+FFFD, C0 AF two.
  const Case cases[] = {
      {"empty", "", true, ""},
      {"accents and emoji", "ñandú 😀", true, "ñandú 😀"},
      {"a written U+FFFD is a character", "a\xEF\xBF\xBD", true, "a\xEF\xBF\xBD"},
      {"cut short at the end", "caf\xC3", false, "caf\xEF\xBF\xBD"},
      {"three bytes of four", "\xF0\x9F\x98", false, "\xEF\xBF\xBD"},
      {"stray continuation byte",
       "\x80"
       "a",
       false,
       "\xEF\xBF\xBD"
       "a"},
      {"overlong", "\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"encoded surrogate", "\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_well_formed_utf8(c.text), c.well_formed);
    EXPECT_EQ(to_well_formed_utf8(c.text), c.repaired);
  }
}

TEST(Utf8, UnfinishedSuffixIsWhatMoreBytesCouldComplete) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t unfinished;
  };
  // The count is the number of bytes at the end that a later chunk could still turn into a
  // character. F4 90 gives 0 because no character starts that way. In E2 28 C3 the 28 already
  // breaks off E2, so only C3 is waiting and the answer is 1.
  const Case cases[] = {
      {"empty", "", 0},
      {"complete", "a€", 0},
      {"lead of two", "a\xC3", 1},
      {"two of three", "a\xE2\x82", 2},
      {"three of four", "\xF0\x9F\x98", 3},
      {"lead that needs a narrow second byte", "\xE0", 1},
      {"stray continuation byte", "a\x80", 0},
      {"byte that starts nothing", "a\xFF", 0},
      {"overlong lead", "\xC0", 0},
      {"second byte out of range", "\xF4\x90", 0},
      {"ill-formed, then an unfinished one", "\xE2\x28\xC3", 1},
      {"complete U+FFFD", "\xEF\xBF\xBD", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unfinished_utf8_suffix(c.text), c.unfinished) << c.name;
  }
}

}  // namespace
}  // namespace nuvra
