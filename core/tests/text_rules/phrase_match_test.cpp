/*
 * Checks the replacement of spoken phrases, from single tokens up to whole texts. Tokens are
 * reduced to lower-case letters and digits, with number words turned into digits, and both
 * patterns and text go through this so that "three" and "3" meet. Patterns are then tried in the
 * order given, and the run they match is replaced. PhraseText is a cheaper first look that says
 * whether a phrase is worth building a pattern for.
 */
#include "core/text_rules/phrase_match.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

// The phrase is reduced to match words, while the replacement is kept as typed because it is
// inserted verbatim.
PhrasePattern pattern(std::string_view phrase, std::string replacement) {
  return {phrase_words(phrase), std::move(replacement)};
}

// The function is not told a language, so both lists apply to any text: "once" becomes 11 even
// where the English word is meant.
TEST(ExpandNumberWords, EveryNumberWordOfBothLanguagesGivesItsDigits) {
  struct Row {
    std::string_view digits;
    std::vector<std::string_view> words;
  };
  const Row rows[] = {
      {"0", {"zero", "cero"}},
      {"1", {"one", "uno", "una"}},
      {"2", {"two", "dos"}},
      {"3", {"three", "tres"}},
      {"4", {"four", "cuatro"}},
      {"5", {"five", "cinco"}},
      {"6", {"six", "seis"}},
      {"7", {"seven", "siete"}},
      {"8", {"eight", "ocho"}},
      {"9", {"nine", "nueve"}},
      {"10", {"ten", "diez"}},
      {"11", {"eleven", "once"}},
      {"12", {"twelve", "doce"}},
      {"13", {"thirteen", "trece"}},
      {"14", {"fourteen", "catorce"}},
      {"15", {"fifteen", "quince"}},
      {"16", {"sixteen", "dieciséis", "dieciseis"}},
      {"17", {"seventeen", "diecisiete"}},
      {"18", {"eighteen", "dieciocho"}},
      {"19", {"nineteen", "diecinueve"}},
      {"20", {"twenty", "veinte"}},
      {"30", {"thirty", "treinta"}},
      {"40", {"forty", "cuarenta"}},
      {"50", {"fifty", "cincuenta"}},
      {"60", {"sixty", "sesenta"}},
      {"70", {"seventy", "setenta"}},
      {"80", {"eighty", "ochenta"}},
      {"90", {"ninety", "noventa"}},
      {"100", {"hundred", "cien", "ciento"}},
  };
  for (const Row& row : rows) {
    for (const std::string_view word : row.words) {
      EXPECT_EQ(expand_number_words(word), row.digits) << word;
    }
  }
}

TEST(ExpandNumberWords, KeepsLettersAndDigitsLowerCased) {
  struct Case {
    std::string_view token;
    std::string_view word;
  };
  // Accents stay here, unlike in fold_name: Ñandú keeps both marks. The literal with the
  // ill-formed byte is split because b is a hex digit and would be read as part of the escape.
  const Case cases[] = {
      {"Three.", "3"},
      {"¿DIECISÉIS?", "16"},
      {"(Uno)", "1"},
      {"twenty-one", "twentyone"},  // compounds keep their letters
      {"veintiuno", "veintiuno"},
      {"hundreds", "hundreds"},
      {"03", "03"},  // digits stay as written
      {"I'm", "im"},
      {"Ñandú,", "ñandú"},
      {"...", ""},
      {"—", ""},
      {"a\xFF"
       "b",
       "ab"},  // an ill-formed byte is no letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expand_number_words(c.token), c.word) << c.token;
  }
}

// A token of punctuation alone gives an empty word instead of vanishing, so it keeps its place in
// the sequence. That is why "good morning" does not match "good - morning" further down. Text of
// white space alone gives no words at all.
TEST(PhraseWords, SplitsAtWhiteSpaceAndKeepsEmptyWords) {
  EXPECT_EQ(phrase_words("  Meet at\tthree! "), (std::vector<std::string>{"meet", "at", "3"}));
  EXPECT_EQ(phrase_words("hi , there"), (std::vector<std::string>{"hi", "", "there"}));
  EXPECT_TRUE(phrase_words(" \n\u00A0").empty());
  EXPECT_TRUE(phrase_words("").empty());
}

// The sort must be stable. The patterns have 1, 2, 1, 3 and 2 words, so 4 comes first, then 2 and
// 5, then 1 and 3. Since match_phrases takes the first pattern that fits, a short phrase placed
// earlier would hide a longer one with the same start.
TEST(OrderLongestFirst, SortsByWordCountAndKeepsTheOrderWithinALength) {
  std::vector<PhrasePattern> patterns = {pattern("a", "1"), pattern("b c", "2"), pattern("d", "3"),
                                         pattern("e f g", "4"), pattern("h i", "5")};
  order_longest_first(patterns);
  std::string order;
  for (const PhrasePattern& p : patterns) order += p.replacement;
  EXPECT_EQ(order, "42513");
}

TEST(MatchPhrases, ReplacesMatchingRuns) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<PhrasePattern> patterns;
    // Matters only when one run covers the whole text: "Meet at three." then gives "Meeting"
    // instead of "Meeting.". A run over part of the text keeps its punctuation either way.
    bool whole_utterance;
    std::string expected;
  };
  // What follows the last letter or digit of a run's last token is put after the replacement, so
  // "gonna," gives "going to,". Anything before the first word is lost. A token of punctuation
  // alone is all suffix, which turns "well ..." into "So...". Once something is replaced, the
  // tokens are joined with single blanks, line breaks included.
  const Case cases[] = {
      {"punctuation after the run stays",
       "I'm gonna, like, go",
       {pattern("gonna", "going to")},
       false,
       "I'm going to, like, go"},
      {"a bracket before the first word is lost",
       "(gonna) go",
       {pattern("gonna", "going to")},
       false,
       "going to) go"},
      {"case-insensitive, and the replacement keeps its own case",
       "GONNA go",
       {pattern("gonna", "Going To")},
       false,
       "Going To go"},
      {"digits in the pattern match words in the text",
       "Meet at three.",
       {pattern("meet at 3", "Meeting")},
       false,
       "Meeting."},
      {"words in the pattern match digits in the text",
       "see you at 3",
       {pattern("at three", "@3")},
       false,
       "see you @3"},
      {"Spanish number words match digits",
       "quedamos a las cinco",
       {pattern("a las 5", "a las 17:00")},
       false,
       "quedamos a las 17:00"},
      {"whole utterance drops the punctuation after the whole-text run",
       "Meet at three.",
       {pattern("meet at 3", "Meeting")},
       true,
       "Meeting"},
      {"whole utterance keeps it when the run is part of the text",
       "Let's meet at three.",
       {pattern("meet at 3", "Meeting")},
       true,
       "Let's Meeting."},
      {"whole utterance keeps it for a run at the start only",
       "Meet at three, ok",
       {pattern("meet at 3", "Meeting")},
       true,
       "Meeting, ok"},
      {"first pattern in the given order wins",
       "new york city",
       {pattern("new york", "NYC"), pattern("new", "New")},
       false,
       "NYC city"},
      {"the given order decides even against length",
       "new york city",
       {pattern("new", "New"), pattern("new york", "NYC")},
       false,
       "New york city"},
      {"a pattern does not match across a punctuation-only token",
       "good - morning",
       {pattern("good morning", "Hi")},
       false,
       "good - morning"},
      {"an empty pattern word matches a punctuation-only token",
       "good - morning",
       {pattern("good ! morning", "Hi")},
       false,
       "Hi"},
      {"a punctuation-only token is its own suffix", "well ...", {pattern("well ...", "So")}, false, "So..."},
      {"a pattern running past the end does not match", "new", {pattern("new york", "NYC")}, false, "new"},
      {"a pattern without words never matches",
       "a b",
       {PhrasePattern{{}, "x"}, pattern("b", "B")},
       false,
       "a B"},
      {"a replaced text is re-joined with single blanks",
       "  one\n\n gonna\t go ",
       {pattern("gonna", "going to")},
       false,
       "one going to go"},
      {"runs are consumed, not overlapped", "ha ha ha", {pattern("ha ha", "LOL")}, false, "LOL ha"},
      {"a replacement is inserted verbatim", "sig", {pattern("sig", "Best,\n  Ana")}, true, "Best,\n  Ana"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(match_phrases(c.text, c.patterns, c.whole_utterance), c.expected) << c.name;
  }
}

// The dictation engine counts "output differs from input" as a fired snippet, so a text in which
// nothing was replaced must come back exactly, white space included.
TEST(MatchPhrases, TextWithoutAMatchComesBackByteForByte) {
  const std::vector<PhrasePattern> some = {pattern("gonna", "going to"), pattern("meet at 3", "Meeting")};
  const std::vector<PhrasePattern> none;
  // Near misses as well as blank texts: "Meet at four." differs in its last word, "meet at" ends
  // too soon, and "gonnab" only starts like a pattern.
  const std::vector<std::string> texts = {
      "", "   ", "  two  spaces\nand a line break\t", "Meet at four.", "meet at", "\xFF bad", "gonnab"};
  for (const std::string& text : texts) {
    EXPECT_EQ(match_phrases(text, some, false), text);
    EXPECT_EQ(match_phrases(text, some, true), text);
    EXPECT_EQ(match_phrases(text, none, true), text);
  }
}

// The stores build patterns only for phrases that may_match lets through, so it must never turn
// away a phrase that could match.
TEST(PhraseText, MayMatchLooksAtTheFirstTwoMatchWordsOfAPhrase) {
  // The match words are meet, at, 3, señor, an empty one for the dash, and ok. A longer phrase
  // needs its first two words side by side here, so "señor ! x" passes although x does not occur:
  // a yes is only a maybe.
  const PhraseText text("Meet at THREE, señor - ok");
  struct Case {
    std::string_view phrase;
    bool may_match;
  };
  const Case cases[] = {
      {"meet", true},     {"  Meet AT once", true}, {"at\u00A03 pm", true}, {"three", true},
      {"3 Señor", true},  {"señor ! x", true},      {"- ok", true},         {"!!", true},
      {"ok!", true},      {"meet up", false},  // both words occur, but not side by side
      {"at meet", false}, {"Señor García", false},  {"senor", false},       {"up", false},
      {"", false},        {" \n ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(text.may_match(c.phrase), c.may_match) << c.phrase;
  // A punctuation-only phrase is one empty word and needs such a token in the text; "hello" has
  // none.
  EXPECT_FALSE(PhraseText("hello").may_match("!"));
  EXPECT_FALSE(PhraseText("").may_match("hello"));
}

}  // namespace
}  // namespace nuvra
