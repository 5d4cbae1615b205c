/*
 * Checks how repair_wake_word turns misheard forms of the wake word into "kovi". An utterance is
 * first split by utterance_words into two parallel lists, one normalised for matching and one as
 * spoken, and the repair then edits both in place. The language flag decides which rules apply, so
 * several inputs appear once per language with different results. A table fixes the exact outcome
 * for chosen phrases, and a brute-force run over short phrases checks that the two lists keep
 * equal lengths.
 */
#include "core/grammar/wake_word_repair.h"
#include "core/tests/grammar/spoken_languages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

using Views = std::vector<std::string_view>;
using Words = std::vector<std::string>;

struct RepairCase {
  std::string_view text;
  bool spanish;
  // Normalised words: lower case, without punctuation or accents, so "mañana" is expected as
  // "manana".
  Words match;
  // Words as spoken, one for each entry of match. Where several words merge into one, the first
  // stays: "ke ve" gives "kovi" with raw "ke".
  Views raw;
};

using test::en;
using test::es;

// The passes build on each other, so their order is part of the result. In "ke ve ve" the first
// two words become "kovi", and the remaining "ve" stays a word of its own. "Cov vee tasks" ends as
// "covey", not "kovi". "co and vie" is repaired before "new note" but left alone when nothing
// follows. A lone "-" has an empty match word yet keeps its place, so positions in both lists
// still agree.
TEST(RepairWakeWord, RepairsTheMisheardFormsInOrder) {
  const RepairCase cases[] = {
      {"Kovi, enter.", en, {"kovi", "enter"}, {"Kovi,", "enter."}},
      {"KOVIenter", en, {"kovi", "enter"}, {"KOVI", "enter"}},
      // Pass 1: misheard single words, anywhere.
      {"Koby enter", en, {"kovi", "enter"}, {"Koby", "enter"}},
      {"text vv paste", es, {"text", "kovi", "paste"}, {"text", "vv", "paste"}},
      {"kefey kobir kovee", en, {"kovi", "kovi", "kovi"}, {"kefey", "kobir", "kovee"}},
      // Pass 2: the wake word and one more character, but not "c".
      {"Kovix", en, {"kovi"}, {"Kovix"}},
      {"Kovi's", en, {"kovi"}, {"Kovi's"}},
      {"koviñ", es, {"kovi"}, {"koviñ"}},
      {"kovic", en, {"kovic"}, {"kovic"}},
      {"kov-ixy", en, {"kovixy"}, {"kov-ixy"}},
      {"kov-ix", en, {"kovi"}, {"kov-ix"}},
      // Passes 3 and 4: split forms; a merged word is not paired again.
      {"ke ve ke ve", en, {"kovi", "kovi"}, {"ke", "ke"}},
      {"ke ve ve", en, {"kovi", "ve"}, {"ke", "ve"}},
      {"text Ko vi enter", en, {"text", "kovi", "enter"}, {"text", "Ko", "enter"}},
      // Pass 5: Spanish "go vi" at the start only.
      {"go vi intro", es, {"kovi", "intro"}, {"go", "intro"}},
      {"go vi intro", en, {"go", "vi", "intro"}, {"go", "vi", "intro"}},
      {"y go vi intro", es, {"y", "go", "vi", "intro"}, {"y", "go", "vi", "intro"}},
      // Pass 6: "kivi" as the first word only.
      {"Kivi enter", en, {"kovi", "enter"}, {"Kivi", "enter"}},
      {"a kivi enter", en, {"a", "kivi", "enter"}, {"a", "kivi", "enter"}},
      // Pass 7, Spanish.
      {"texto ko deshacer", es, {"texto", "kovi", "deshacer"}, {"texto", "ko", "deshacer"}},
      {"y ko nuevo recordatorio mañana",
       es,
       {"kovi", "nuevo", "recordatorio", "manana"},
       {"ko", "nuevo", "recordatorio", "mañana"}},
      {"ko novo recordatorio", es, {"kovi", "novo", "recordatorio"}, {"ko", "novo", "recordatorio"}},
      {"ko deshacer", en, {"ko", "deshacer"}, {"ko", "deshacer"}},
      // Pass 7, English: first words only, each rule once.
      {"go be enter", en, {"kovi", "enter"}, {"go", "enter"}},
      {"say go be quiet", en, {"say", "go", "be", "quiet"}, {"say", "go", "be", "quiet"}},
      {"go be enter", es, {"go", "be", "enter"}, {"go", "be", "enter"}},
      {"co vee enter", en, {"kovi", "enter"}, {"co", "enter"}},
      {"co and vee enter", en, {"kovi", "enter"}, {"co", "enter"}},
      {"co vean enter", en, {"kovi", "enter"}, {"co", "enter"}},
      {"Cov vee tasks", en, {"covey", "tasks"}, {"Cov", "tasks"}},
      {"covy enter", en, {"kovi", "enter"}, {"covy", "enter"}},
      {"co and vie new note", en, {"kovi", "new", "note"}, {"co", "new", "note"}},
      {"co and vie", en, {"co", "and", "vie"}, {"co", "and", "vie"}},
      {"Ke enter", en, {"kovi", "enter"}, {"Ke", "enter"}},
      {"Ke enter", es, {"ke", "enter"}, {"Ke", "enter"}},
      {"enter ke", en, {"enter", "ke"}, {"enter", "ke"}},
      // Pass 8: a WhatsApp said as two words after the wake word.
      {"Kovi que tal Ana", es, {"kovi", "whatsapp", "ana"}, {"Kovi", "que", "Ana"}},
      {"kovi whats up Bob", en, {"kovi", "whatsapp", "bob"}, {"kovi", "whats", "Bob"}},
      {"kovi whats app", en, {"kovi", "whatsapp"}, {"kovi", "whats"}},
      {"que tal Ana", es, {"que", "tal", "ana"}, {"que", "tal", "Ana"}},
      // Pass 9: "y" right after the wake word.
      {"texto kovi y copia", es, {"texto", "kovi", "copia"}, {"texto", "kovi", "copia"}},
      {"kovi y", en, {"kovi"}, {"kovi"}},
      {"y kovi", en, {"y", "kovi"}, {"y", "kovi"}},
      // Nothing to repair.
      {"   ", en, {}, {}},
      {"Kovi - enter", en, {"kovi", "", "enter"}, {"Kovi", "-", "enter"}},
  };
  for (const RepairCase& c : cases) {
    // The raw entries are string views, so the text has to outlive the word lists.
    UtteranceWords words = utterance_words(c.text);
    // Works in place and may shorten both lists: "kovi y" goes from two words to one.
    repair_wake_word(words, c.spanish);
    EXPECT_EQ(words.match, c.match) << c.text << (c.spanish ? " (es)" : " (en)");
    EXPECT_EQ(words.raw, c.raw) << c.text << (c.spanish ? " (es)" : " (en)");
  }
}

// Tries 19 words in each combination of three, in both languages. That is 6859 triples, each also
// cut to its first word and its first two.
TEST(RepairWakeWord, ShortInputsKeepTheListsParallel) {
  // Every pass looks ahead one to three words; none may read past a short list.
  const std::string_view vocabulary[] = {"ko",  "vi",    "ke",           "ve",       "go", "be",   "co",
                                         "and", "vee",   "vie",          "new",      "y",  "kovi", "que",
                                         "tal", "nuevo", "recordatorio", "deshacer", "cov"};
  for (const bool spanish : {false, true}) {
    for (const std::string_view a : vocabulary) {
      for (const std::string_view b : vocabulary) {
        for (const std::string_view c : vocabulary) {
          // The shorter cuts end a phrase in the middle of a pattern: "co", "co and", "co and
          // vie". There a look-ahead has the fewest words left.
          for (const std::string& text : {std::string(a), std::string(a) + " " + std::string(b),
                                          std::string(a) + " " + std::string(b) + " " + std::string(c)}) {
            UtteranceWords words = utterance_words(text);
            repair_wake_word(words, spanish);
            // Only the equal length is checked here, the words themselves being the table's task.
            // ASSERT ends the test at the first mismatch instead of reporting thousands.
            ASSERT_EQ(words.raw.size(), words.match.size()) << text;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace nuvra
