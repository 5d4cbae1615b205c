#include "core/text_rules/layout_markers.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

struct TextCase {
  std::string_view text;
  std::string_view expected;
};

// The order is fixed: 15 wake forms with 6 commands each make 90 entries, and the 3 extras follow.
// An index is therefore form * 6 + command: 45 is 7 * 6 + 3, the fourth command of the eighth
// form.
TEST(SpokenLayoutPhrases, HoldSixCommandsPerWakeFormThenTheThreeExtras) {
  const std::vector<SpokenLayoutPhrase>& phrases = spoken_layout_phrases();
  ASSERT_EQ(phrases.size(), 93u);
  EXPECT_EQ(phrases.front().phrase, "kovi new paragraph");
  EXPECT_EQ(phrases[1].phrase, "kovi nuevo párrafo");
  EXPECT_EQ(phrases[5].phrase, "kovi nueva linea");
  EXPECT_EQ(phrases[5].kind, SpokenLayoutKind::Line);
  EXPECT_EQ(phrases[18].phrase, "ko vi new paragraph");
  EXPECT_EQ(phrases[45].phrase, "kefe-y new line");
  EXPECT_EQ(phrases[89].phrase, "vv nueva linea");
  EXPECT_EQ(phrases[90].phrase, "co vee new paragraph");
  EXPECT_EQ(phrases[90].kind, SpokenLayoutKind::Paragraph);
  EXPECT_EQ(phrases[91].phrase, "co vee new line");
  EXPECT_EQ(phrases.back().phrase, "kovi newline");
  EXPECT_EQ(phrases.back().kind, SpokenLayoutKind::Line);
}

// A marker is written with a blank on both sides and the blank before the command stays, hence the
// double blanks in the results. The looser match accepts small slips: linia is one edit from linea
// and becomes a marker, while lista is two edits away and stays text. "para fo" counts once its
// two words are joined to parafo.
TEST(MarkSpokenLayout, TurnsSpokenCommandsIntoMarkers) {
  const TextCase cases[] = {
      // Table phrases, English and Spanish, any letter case and separators between the words.
      {"first kovi new paragraph second", "first  [[NP]] second"},
      {"kovi new line", " [[NL]] "},
      {"Kovi, New-Line done", " [[NL]] done"},
      {"kovi newline done", " [[NL]] done"},
      {"ko vi new paragraph x", " [[NP]] x"},
      {"co vee new line x", " [[NL]] x"},
      {"Kefe-y nueva línea x", " [[NL]] x"},
      {"vv new line x", " [[NL]] x"},
      {"kovi NUEVA LÍNEA x", " [[NL]] x"},
      // Only whole words, starting at a word start.
      {"kovi new lines", "kovi new lines"},
      {"kovi newlines", "kovi newlines"},
      {"xkovi new line", "xkovi new line"},
      {"xkovi nuevo párrafo", "xkovi nuevo párrafo"},
      // One blank after the command goes with it, no more.
      {"a kovi new line  b", "a  [[NL]]  b"},
      {"a kovi new line\tb", "a  [[NL]] \tb"},
      // Misheard Spanish commands.
      {"Kovi, nueva línea. Hola", " [[NL]] . Hola"},
      {"kovinuevo párrafo x", " [[NP]] x"},
      {"nos vemos mañana kovi nuevo párafo gracias", "nos vemos mañana  [[NP]] gracias"},
      {"kori nueva linia", " [[NL]] "},
      {"kovi nuevo para fo y más", " [[NP]] y más"},
      {"KOVI NO PÁRRAFO x", " [[NP]] x"},
      {"kovit novo linea x", " [[NL]] x"},
      {"kovvy nuevo parrafos x", " [[NP]] x"},
      {"govi nueva lineas x", " [[NL]] x"},
      // Word 1 must be Spanish and followed by something; word 2 close enough, or words 2 and 3.
      {"kovi nuevo", "kovi nuevo"},
      {"kovi nuevo ", "kovi nuevo "},
      {"kovi nuevo tema", "kovi nuevo tema"},
      {"kovi nuevo tema hoy", "kovi nuevo tema hoy"},
      {"kovi nuevo para", "kovi nuevo para"},
      {"kovi otra línea", "kovi otra línea"},
      {"kovi nueva lista", "kovi nueva lista"},
      {"kovitnuevo párrafo x", " [[NP]] x"},
      {"kovik nada", "kovik nada"},
      // Bytes that are not UTF-8 are copied as they are.
      {"\xff kovi new line \xfe", "\xff  [[NL]] \xfe"},
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(mark_spoken_layout(c.text), c.expected) << c.text;
}

TEST(ReplaceSpokenLayoutPhrases, GivesLineBreaksWithTheNewlineTable) {
  // The blank after each command is taken with it but the one before stays, so the result has "a "
  // and "b " at the line ends. Tidying those is left to apply_layout_markers.
  EXPECT_EQ(replace_spoken_layout_phrases("a kovi new paragraph b kovi nueva línea c",
                                          SpokenLayoutReplacement::LineBreaks),
            "a \n\nb \nc");
  // The fuzzy Spanish forms are not part of the table.
  EXPECT_EQ(replace_spoken_layout_phrases("kori nueva linia", SpokenLayoutReplacement::LineBreaks),
            "kori nueva linia");
}

// Spoken commands still in the text are converted here too, as the second row shows. Three line
// markers in a row give two line feeds at most. Just one run of punctuation after a marker is
// dropped: in "[[NL]] .  , next" the period goes and the comma stays.
TEST(ApplyLayoutMarkers, TurnsMarkersIntoTidyLines) {
  const TextCase cases[] = {
      {"first  [[NP]] second", "first\n\nsecond"},
      {"first kovi new paragraph second", "first\n\nsecond"},
      {"Dear team [[NL]] . Hola", "Dear team\nHola"},
      {"a [[NL]] [[NL]] [[NL]] b", "a\n\nb"},
      {"a [[NL]] ... next", "a\nnext"},
      {"a [[NL]] ,;:!? next", "a\nnext"},
      {"a [[NL]] .  , next", "a\n, next"},
      {"[[NP]] a [[NP]]", "a"},
      {"[[NP]][[NL]]", ""},
      {"\n\n  hello  \n\n\n\nworld\n", "hello\n\nworld"},
      {"a\r\nb", "a\nb"},
      {"one [[NP]] two [[NL]] three", "one\n\ntwo\nthree"},
      // A model answer in a code fence.
      {"```\nhello [[NL]] world\n```", "hello\nworld"},
      {"  ```text\nhello\n```  \n", "hello"},
      {"```python\ncode\n```\ntrailing words", "code"},
      {"```no line feed```", "```no line feed```"},
      {"", ""},
      {"   ", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(apply_layout_markers(c.text), c.expected) << c.text;
}

// An opening fence counts only when a line feed ends its line, so one-line texts keep their
// backticks. The cut is made at the last closing fence, which keeps an earlier one inside the
// body, and a missing closing fence is accepted.
TEST(StripCodeFence, RemovesTheFenceLinesOnly) {
  const TextCase cases[] = {
      {"  plain text \n", "plain text"},
      {"```\nbody\n```", "body"},
      {"```json\n{\"a\": 1}\n```\n", "{\"a\": 1}"},
      {"```\nopen fence only", "open fence only"},
      {"```\nfirst ``` second ```", "first ``` second"},
      {"``` one line ```", "``` one line ```"},
      {"```", "```"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(strip_code_fence(c.text), c.expected) << c.text;
}

TEST(LayoutMarkers, AreCountedAndFoundLeftToRight) {
  EXPECT_EQ(count_layout_markers(""), 0u);
  EXPECT_EQ(count_layout_markers("[[NP]][[NL]] [[NP]]"), 3u);
  EXPECT_EQ(count_layout_markers("[[[NP]]]] [NL] [[nl]]"), 1u);
  // Spans are half-open: the first marker starts at 2 and its six characters end before 8. Case
  // and double brackets matter in the count above, extra brackets around a marker do not.
  EXPECT_EQ(find_layout_markers("a [[NL]] b [[NP]] c [[NL]]"),
            (std::vector<LayoutMarkerSpan>{{2, 8}, {11, 17}, {20, 26}}));
  EXPECT_TRUE(find_layout_markers("no markers").empty());
}

// The distance is counted in whole code points and nothing is folded first, so á against a costs
// one edit. Text has to go through fold_spoken_char beforehand if accents are not to count.
TEST(EditDistance, CountsInsertionsDeletionsAndSubstitutions) {
  EXPECT_EQ(edit_distance(U"parafo", U"parrafo"), 1u);
  EXPECT_EQ(edit_distance(U"linia", U"linea"), 1u);
  EXPECT_EQ(edit_distance(U"kitten", U"sitting"), 3u);
  EXPECT_EQ(edit_distance(U"", U"linea"), 5u);
  EXPECT_EQ(edit_distance(U"tema", U"parrafo"), 6u);
  EXPECT_EQ(edit_distance(U"tema", U"linea"), 4u);
  EXPECT_EQ(edit_distance(U"párrafo", U"parrafo"), 1u);
}

// A narrower fold than fold_name, which also turns ü and à into plain letters; the two cannot be
// swapped.
TEST(FoldSpokenChar, LowersAndDropsTheSpanishAccentsOnly) {
  EXPECT_EQ(fold_spoken_char(U'Á'), U'a');
  EXPECT_EQ(fold_spoken_char(U'ñ'), U'n');
  EXPECT_EQ(fold_spoken_char(U'Ú'), U'u');
  EXPECT_EQ(fold_spoken_char(U'ü'), U'ü');
  EXPECT_EQ(fold_spoken_char(U'à'), U'à');
  EXPECT_EQ(fold_spoken_char(U'K'), U'k');
}

// A repair call that answers from a script, in order, and records what it was asked.
class ScriptedRepair {
 public:
  explicit ScriptedRepair(std::vector<LayoutRepairResult> answers)
      : answers_(answers.begin(), answers.end()) {}

  // The returned call holds a pointer to this object, so the object must outlive it and stay in
  // place. Calls made from several call() results draw on the same script.
  LayoutRepairCall call() {
    return [this](std::string_view text) -> LayoutRepairResult {
      // Recorded before the script is checked, so an unexpected call shows up in the list as well.
      asked.emplace_back(text);
      if (answers_.empty()) {
        // ADD_FAILURE marks the test as failed but does not stop it, so an error is returned to
        // end the repair.
        ADD_FAILURE() << "unexpected repair call for: " << text;
        return std::unexpected(LayoutRepairError{"script ran out"});
      }
      LayoutRepairResult answer = answers_.front();
      answers_.pop_front();
      return answer;
    };
  }

  // Tells whether every scripted answer was used; without this check a repair that makes too few
  // calls could go unnoticed.
  bool finished() const { return answers_.empty(); }

  std::vector<std::string> asked;

 private:
  std::deque<LayoutRepairResult> answers_;
};

[[nodiscard]] LayoutRepairResult failure(std::string_view message) {
  return std::unexpected(LayoutRepairError{std::string(message)});
}

TEST(RepairLayoutMarkerMismatch, KeepsAnAnswerWhoseMarkerCountFits) {
  ScriptedRepair repair({});
  // No markers in the input: the answer stands, even with markers the model added.
  EXPECT_EQ(repair_layout_marker_mismatch("plain text", "Plain [[NP]] text.", repair.call()),
            "Plain [[NP]] text.");
  // Same total, even with the kinds swapped.
  EXPECT_EQ(repair_layout_marker_mismatch("a [[NP]] b [[NL]] c", "A [[NL]] B [[NP]] C.", repair.call()),
            "A [[NL]] B [[NP]] C.");
  EXPECT_TRUE(repair.asked.empty());
}

TEST(RepairLayoutMarkerMismatch, RewritesTheInputAgainWhenTheAnswerLostMarkers) {
  ScriptedRepair repair({"Hello. [[NL]] World."});
  EXPECT_EQ(repair_layout_marker_mismatch("hello [[NL]] world", "Hello world.", repair.call()),
            "Hello. [[NL]] World.");
  // The repair is given the original input, not the answer that lost the marker, since only the
  // input still shows where the marker belongs.
  EXPECT_EQ(repair.asked, std::vector<std::string>{"hello [[NL]] world"});
}

// With no markers to compare, the answer comes back untouched, outer blanks included.
TEST(RepairLayoutMarkers, WithoutMarkersHandsBackTheRepairAnswerOrError) {
  ScriptedRepair repair({"  Fixed.  ", failure("cleanup provider unavailable")});
  EXPECT_EQ(repair_layout_markers("fixed", repair.call()), "  Fixed.  ");
  EXPECT_EQ(repair_layout_markers("fixed", repair.call()), failure("cleanup provider unavailable"));
}

// The one marker is gone, so the text is cut at it and each side is asked for alone. The answers
// are trimmed and joined around the original marker with single blanks.
TEST(RepairLayoutMarkers, RepairsEachSegmentWhenOneMarkerIsLost) {
  ScriptedRepair repair({"Hello world.", " Hello. ", "World.\n"});
  EXPECT_EQ(repair_layout_markers("hello [[NL]] world", repair.call()), "Hello. [[NL]] World.");
  EXPECT_EQ(repair.asked, (std::vector<std::string>{"hello [[NL]] world", "hello", "world"}));
}

TEST(RepairLayoutMarkers, RepairsEachSegmentWhenAMarkerIsAddedToASingleOne) {
  // Splitting around the only marker would hand the same text back to this rule without end.
  ScriptedRepair repair({"Hello [[NL]] there [[NL]] world.", "Hello.", "World."});
  EXPECT_EQ(repair_layout_markers("hello [[NL]] world", repair.call()), "Hello. [[NL]] World.");
  EXPECT_EQ(repair.asked, (std::vector<std::string>{"hello [[NL]] world", "hello", "world"}));
  EXPECT_TRUE(repair.finished());
}

// One of four markers is kept, less than half, so the first call is followed by one for each of
// the five segments.
TEST(RepairLayoutMarkers, RepairsEachSegmentWhenMoreThanHalfAreLost) {
  ScriptedRepair repair({"A [[NP]] b c d e", "A.", "B.", "C.", "D.", "E."});
  EXPECT_EQ(repair_layout_markers("a [[NP]] b [[NL]] c [[NL]] d [[NP]] e", repair.call()),
            "A. [[NP]] B. [[NL]] C. [[NL]] D. [[NP]] E.");
  EXPECT_EQ(repair.asked,
            (std::vector<std::string>{"a [[NP]] b [[NL]] c [[NL]] d [[NP]] e", "a", "b", "c", "d", "e"}));
  EXPECT_TRUE(repair.finished());
}

// Three of four markers are kept, so the text is cut after the second one, which stays with the
// left half. Both halves come back with their two markers and no further call is needed.
TEST(RepairLayoutMarkers, SplitsAfterTheMiddleMarkerWhenHalfOrMoreAreKept) {
  ScriptedRepair repair(
      {"A [[NP]] B [[NL]] C [[NL]] D E", " A. [[NP]] B. [[NL]] ", "C. [[NL]] D. [[NP]] E."});
  EXPECT_EQ(repair_layout_markers("a [[NP]] b [[NL]] c [[NL]] d [[NP]] e", repair.call()),
            "A. [[NP]] B. [[NL]] C. [[NL]] D. [[NP]] E.");
  EXPECT_EQ(repair.asked, (std::vector<std::string>{"a [[NP]] b [[NL]] c [[NL]] d [[NP]] e",
                                                    "a [[NP]] b [[NL]]", "c [[NL]] d [[NP]] e"}));
}

TEST(RepairLayoutMarkers, SplitsHalvesAgainUntilTheMarkersHold) {
  // Two markers, one kept: not less than half, so the halves are tried; the left half's answer
  // loses its marker and is repaired segment by segment.
  ScriptedRepair repair({"A B [[NL]] C", "A B", "A.", "B. [[NL]] C."});
  EXPECT_EQ(repair_layout_markers("a [[NP]] b [[NL]] c", repair.call()), "A. [[NP]] B. [[NL]] C.");
  // The order shows that the left half is finished, down to its segment "a", before the right half
  // is asked. The blank segment after [[NP]] is not sent.
  EXPECT_EQ(repair.asked, (std::vector<std::string>{"a [[NP]] b [[NL]] c", "a [[NP]]", "a", "b [[NL]] c"}));
  EXPECT_TRUE(repair.finished());
}

TEST(RepairLayoutMarkers, KeepsMarkersBetweenBlankSegments) {
  // The single answer is for the whole text. The three segments around the markers are blank and
  // cause no call; one more would run past the script and fail the test.
  ScriptedRepair repair({"nothing"});
  EXPECT_EQ(repair_layout_markers("  [[NP]] [[NL]]  ", repair.call()), "[[NP]] [[NL]] ");
}

TEST(RepairLayoutMarkers, FailsWithTheFirstFailingCall) {
  // No marker is kept, so segments are asked in turn: the whole text, "a", then "b", which fails.
  // The later segments are not tried and the work done so far is given up.
  ScriptedRepair segments({"A b c d e", "A.", failure("worker exited"), "never asked"});
  EXPECT_EQ(repair_layout_markers("a [[NP]] b [[NL]] c [[NL]] d [[NP]] e", segments.call()),
            failure("worker exited"));
  EXPECT_EQ(segments.asked.size(), 3u);

  // Here three of four markers come back, so halves are tried; the left one fails and the right
  // one is not asked.
  ScriptedRepair halves({"A [[NP]] B [[NL]] C [[NL]] D E", failure("worker exited"), "never asked"});
  EXPECT_EQ(repair_layout_marker_mismatch("a [[NP]] b [[NL]] c [[NL]] d [[NP]] e", "lost", halves.call()),
            failure("worker exited"));
  EXPECT_EQ(halves.asked.size(), 2u);

  ScriptedRepair first({failure("cleanup provider unavailable")});
  EXPECT_EQ(repair_layout_markers("a [[NP]] b", first.call()), failure("cleanup provider unavailable"));
}

}  // namespace
}  // namespace nuvra
