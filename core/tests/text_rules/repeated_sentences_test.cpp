/*
 * Checks the removal of sentences said twice in a row, one table row per text, with the text
 * expected to remain.
 */
#include "core/text_rules/repeated_sentences.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// Four words make a sentence long enough: "Tres palabras aquí." has three and stays. The
// comparison is exact, so another capital, an added comma or a different end mark keeps both. Each
// sentence is held against the last one kept, so three equal ones shrink to one, but a short
// sentence between two equal ones saves the second. A last sentence without its end mark stays
// too.
TEST(RepeatedSentences, DropsOnlyALongSentenceThatRepeatsTheOneKeptBeforeIt) {
  const struct {
    std::string_view text;
    std::string_view kept;
  } cases[] = {
      {"I think we should go. I think we should go.", "I think we should go."},
      {"We should go now. We should go now. We should go now!", "We should go now. We should go now!"},
      {"We should go now. We should go now. We should go now.", "We should go now."},
      {"Yes. Yes.", "Yes. Yes."},
      {"Thank you. Thank you.", "Thank you. Thank you."},
      {"one two three four. One two three four.", "one two three four. One two three four."},
      {"one two three four. one, two three four.", "one two three four. one, two three four."},
      {"a b c d. e f. a b c d.", "a b c d. e f. a b c d."},
      {"no marks at all here", "no marks at all here"},
      {"a b c d... a b c d...", "a b c d... a b c d..."},
      {"a b c d.  a b c d. Then more", "a b c d. Then more"},
      {"¿Vamos a la playa? ¿Vamos a la playa?", "¿Vamos a la playa?"},
      // Words are separated by any Unicode white space, and the white space before a dropped repeat
      // goes with it, line breaks included.
      {"a\u00a0b\u00a0c\u00a0d. a\u00a0b\u00a0c\u00a0d.", "a\u00a0b\u00a0c\u00a0d."},
      {"Look at this now.\nLook at this now.\u3000Done.", "Look at this now.\u3000Done."},
      {"Tres palabras aquí. Tres palabras aquí.", "Tres palabras aquí. Tres palabras aquí."},
      {"a b c d? a b c d!", "a b c d? a b c d!"},
      {"a b c d. a b c d", "a b c d. a b c d"},
      {"\xff b c d. \xff b c d.", "\xff b c d."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(drop_repeated_sentences(c.text), c.kept) << c.text;
}

}  // namespace
}  // namespace nuvra
