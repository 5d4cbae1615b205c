/*
 * Checks the steps that turn spoken text into words for matching: cutting it into tokens, reducing
 * a token to lower-case letters and digits, and folding Spanish accents. The last two tests cover
 * the functions that combine these steps. instruction_words returns a bare list of words, while
 * utterance_words keeps the raw tokens beside the match words, so that an argument can be given
 * back as it was spoken.
 */
#include "core/grammar/utterance_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

using Views = std::vector<std::string_view>;
using Words = std::vector<std::string>;

// The cut depends on how many alphanumeric characters follow "Kovi" in the token. "Kovi's",
// "Kovix" and "Kovi.a." have one and stay whole; "Kovi-ab" has two and is cut right after the wake
// word, so the dash goes with the rest.
TEST(SplitUtteranceTokens, SplitsAtUnicodeWhiteSpaceAndCutsAGluedWakeWord) {
  struct Case {
    std::string_view text;
    Views tokens;
  };
  const Case cases[] = {
      {"", {}},
      {" \t\r\n\v\f", {}},
      {"Kovi, enter.", {"Kovi,", "enter."}},
      {"a\u00A0b\u2003c\u3000d\u0085e\u2028f\u202Fg", {"a", "b", "c", "d", "e", "f", "g"}},
      // U+200B (zero width space) is no white space.
      {"a\u200Bb", {"a\u200Bb"}},
      {"Kovienter", {"Kovi", "enter"}},
      {"KOVIenter", {"KOVI", "enter"}},
      {"kOvIcopy please", {"kOvI", "copy", "please"}},
      {"Kovi,", {"Kovi,"}},
      {"Kovi's", {"Kovi's"}},
      {"Kovix", {"Kovix"}},
      {"Kovi", {"Kovi"}},
      // Two alphanumeric characters after the wake word, wherever they stand in the rest.
      {"Kovi-ab", {"Kovi", "-ab"}},
      {"Kovi.a.", {"Kovi.a."}},
      {"Koviñá", {"Kovi", "ñá"}},
      // Only ASCII case counts for the wake word; "К" is Cyrillic.
      {"Кovienter", {"Кovienter"}},
      {"xkovienter", {"xkovienter"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_utterance_tokens(c.text), c.tokens) << c.text;
}

// A combining mark in the input is dropped, so a decomposed "é" becomes "e", but the dot that
// lower-casing adds to "İ" stays. Lower-casing looks at the whole word: the last sigma of "ΟΔΟΣ."
// takes its word-final form. A token of punctuation only gives an empty string.
TEST(NormalizeToken, KeepsLettersAndDigitsLowerCased) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Kovi,", "kovi"},
      {"¿Qué?", "qué"},
      {"—", ""},
      {"", ""},
      {"Ñandú!", "ñandú"},
      {"R2-D2", "r2d2"},
      {"½x²", "½x²"},
      {"ΟΔΟΣ.", "οδος"},
      {"e\u0301", "e"},
      {"\xFF"
       "ab",
       "ab"},
      {"İ", "i\u0307"},
      {"MÜNCHEN", "münchen"},
  };
  for (const auto& [word, normalized] : cases) EXPECT_EQ(normalize_token(word), normalized) << word;
}

TEST(FoldAccents, FoldsExactlySixLetters) {
  EXPECT_EQ(fold_accents("áéíñóú"), "aeinou");
  EXPECT_EQ(fold_accents("mañana está aquí"), "manana esta aqui");
  // Only those six: no diaeresis, grave, circumflex or capitals (callers lower-case first).
  EXPECT_EQ(fold_accents("üàâÁÑ"), "üàâÁÑ");
  // 0xC3 is the first byte of each of the six letters in UTF-8. Alone at the end it must be kept,
  // and no second byte may be read.
  EXPECT_EQ(fold_accents("\xC3"), "\xC3");
}

TEST(InstructionWords, NormalisesFoldsAndDropsEmptyWords) {
  EXPECT_EQ(instruction_words("¿Qué opinas?"), (Words{"que", "opinas"}));
  EXPECT_EQ(instruction_words("  Summarize -- THIS, por favor  "),
            (Words{"summarize", "this", "por", "favor"}));
  // No wake-word cut here.
  EXPECT_EQ(instruction_words("Kovienter"), (Words{"kovienter"}));
  EXPECT_EQ(instruction_words("... !!"), Words{});
  EXPECT_EQ(instruction_words(""), Words{});
}

// raw and match have one entry per token, so one index serves both; the dash keeps an empty match
// word for that reason, where instruction_words would drop it. Ranges exclude their end and are
// cut to the four words: raw_text(3, 99) gives the last one, and a slice that starts at 5 is
// empty.
TEST(UtteranceWords, KeepsRawAndMatchWordsParallel) {
  const UtteranceWords words = utterance_words("Kovi - Enter, MAÑANA");
  EXPECT_EQ(words.raw, (Views{"Kovi", "-", "Enter,", "MAÑANA"}));
  EXPECT_EQ(words.match, (Words{"kovi", "", "enter", "manana"}));
  EXPECT_EQ(words.raw_text(1, 4), "- Enter, MAÑANA");
  EXPECT_EQ(words.raw_text(2, 2), "");
  EXPECT_EQ(words.raw_text(3, 99), "MAÑANA");
  const UtteranceWords tail = words.slice(2, 99);
  EXPECT_EQ(tail.raw, (Views{"Enter,", "MAÑANA"}));
  EXPECT_EQ(tail.match, (Words{"enter", "manana"}));
  EXPECT_EQ(words.slice(5, 2).size(), 0u);
}

}  // namespace
}  // namespace nuvra
