/*
 * Checks the phrase tables first as plain data and then through the parser. The data tests hold
 * each table to its row count, the spelling of its words and an order in which no row hides a
 * later one. The last test speaks the rows inside utterances and expects parse_voice_command to
 * return each row's own command. The data tests walk the shared `tables` array while the parser
 * test has its own list, `reaches`, so a new table must be entered in both to be covered.
 */
#include "core/grammar/command_phrases.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/grammar/utterance_words.h"
#include "core/grammar/voice_command_forms.h"
#include "core/grammar/voice_command_parser.h"
#include "core/tests/grammar/voice_command_printing.h"

namespace nuvra {
namespace {

// row_count is written by hand beside the rows that the library returns, so adding or dropping a
// phrase fails EveryTableHasAllItsRows until the number is changed too.
struct Table {
  std::string_view name;
  std::span<const CommandPhrase> rows;
  std::size_t row_count;
};

// The name is more than a label: NoRowIsShadowedByAnEarlierOne applies the trailing rule to names
// that end in "trailing" and the prefix rule to the others.
const Table tables[] = {
    {"english trailing", english_trailing_phrases(), 41},
    {"spanish trailing", spanish_trailing_phrases(), 68},
    {"english prefix", english_prefix_phrases(), 23},
    {"spanish prefix", spanish_prefix_phrases(), 55},
    {"alias whole", alias_whole_phrases(), 14},
    {"alias prefix", alias_prefix_phrases(), 8},
};

std::string phrase_text(const CommandPhrase& row) {
  std::string text;
  for (const std::string_view word : row.words) text += (text.empty() ? "" : " ") + std::string(word);
  return text;
}

// A phrase begins with itself, so two equal rows count as a clash. The size check must come first:
// std::equal gets no end for `longer` here and would read past it if that phrase had fewer words.
bool begins_with(const CommandPhrase& longer, const CommandPhrase& shorter) {
  return longer.words.size() >= shorter.words.size() &&
         std::equal(shorter.words.begin(), shorter.words.end(), longer.words.begin());
}

bool ends_with(const CommandPhrase& longer, const CommandPhrase& shorter) {
  return longer.words.size() >= shorter.words.size() &&
         std::equal(shorter.words.rbegin(), shorter.words.rend(), longer.words.rbegin());
}

TEST(CommandPhrases, EveryTableHasAllItsRows) {
  for (const Table& table : tables) EXPECT_EQ(table.rows.size(), table.row_count) << table.name;
}

TEST(CommandPhrases, WordsAreMatchWords) {
  // A capital, an accent or a stray space in a row would make it unmatchable.
  for (const Table& table : tables) {
    for (const CommandPhrase& row : table.rows) {
      EXPECT_GE(row.words.size(), 1u) << table.name;
      EXPECT_LE(row.words.size(), 5u) << table.name << ": " << phrase_text(row);
      for (const std::string_view word : row.words) {
        // normalize_token runs first because fold_accents leaves capitals such as "Á" alone. A
        // word that passes through both unchanged already has the form of a match word.
        EXPECT_EQ(fold_accents(normalize_token(word)), word) << table.name << ": " << phrase_text(row);
      }
    }
  }
}

TEST(CommandPhrases, StraySpacesInARowMakeNoEmptyWord) {
  // An empty phrase word would equal the empty match word of a token of punctuation only.
  const std::string_view written[] = {"kovi enter", "kovi  enter", " kovi enter ", "kovi\tenter"};
  for (const std::string_view phrase : written) {
    const CommandPhrase rows[] = {{phrase, voice::PressEnter{}}};
    EXPECT_EQ(rows[0].words, (std::vector<std::string_view>{"kovi", "enter"})) << phrase;
    // The lone dash leaves the match words {"kovi", "", "enter"}, and the empty one keeps the
    // phrase words apart. In "Kovi, enter." the punctuation belongs to the word tokens, so the two
    // words stay neighbours and match.
    EXPECT_EQ(match_trailing_phrase(utterance_words("Kovi - enter"), rows), std::nullopt) << phrase;
    EXPECT_EQ(match_trailing_phrase(utterance_words("Kovi, enter."), rows),
              (ParsedVoiceCommand{voice::PressEnter{}, "", std::nullopt}))
        << phrase;
  }
}

TEST(CommandPhrases, NoRowIsShadowedByAnEarlierOne) {
  for (const Table& table : tables) {
    const bool trailing = table.name.ends_with("trailing");
    for (std::size_t later = 0; later < table.rows.size(); ++later) {
      for (std::size_t earlier = 0; earlier < later; ++earlier) {
        const CommandPhrase& a = table.rows[earlier];
        const CommandPhrase& b = table.rows[later];
        // Trailing rows are compared in both directions, so their order cannot matter. In the
        // other tables a row may follow a longer one that begins with it, but may not stand before
        // it.
        if (trailing) {
          // No two trailing rows can match one utterance.
          EXPECT_FALSE(ends_with(a, b) || ends_with(b, a)) << phrase_text(a) << " / " << phrase_text(b);
        } else {
          EXPECT_FALSE(begins_with(b, a))
              << table.name << ": " << phrase_text(a) << " before " << phrase_text(b);
        }
      }
    }
  }
}

// Each row, spoken in an utterance, gives its own command: nothing earlier in the parse takes it.
TEST(CommandPhrases, EveryRowIsReachedByTheParser) {
  struct Reach {
    std::span<const CommandPhrase> rows;
    bool spanish;
    std::string before;
    std::string after;
    std::string argument;
  };
  const Reach reaches[] = {
      {english_trailing_phrases(), false, "Call Mom,", "", "Call Mom,"},
      {spanish_trailing_phrases(), true, "Llama a mamá,", "", "Llama a mamá,"},
      {english_prefix_phrases(), false, "", " Ana Díaz", "Ana Díaz"},
      {spanish_prefix_phrases(), true, "", " Ana Díaz", "Ana Díaz"},
      {alias_whole_phrases(), false, "covey ", "", ""},
      {alias_prefix_phrases(), false, "covey ", " Ana Díaz", "Ana Díaz"},
      {alias_prefix_phrases(), false, "Cov vee a ", " Ana Díaz", "Ana Díaz"},
  };
  for (const Reach& reach : reaches) {
    for (const CommandPhrase& row : reach.rows) {
      // A space is added only where `before` has text and does not already end in one: "Call Mom,"
      // needs it, "covey " does not, and an empty `before` lets the phrase open the utterance.
      const std::string text = reach.before +
                               (reach.before.empty() || reach.before.ends_with(' ') ? "" : " ") +
                               phrase_text(row) + reach.after;
      // The argument is expected as it was spoken, with capitals and accents, although the phrase
      // itself is matched on folded words.
      const ParsedVoiceCommand expected{row.command, reach.argument, std::nullopt};
      EXPECT_EQ(parse_voice_command(text, reach.spanish), expected) << text;
    }
  }
}

}  // namespace
}  // namespace nuvra
