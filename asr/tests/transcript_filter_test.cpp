/*
 * Feeds whole transcripts through the clean-up and compares the exact text that comes out, in
 * English and Spanish. The first two tests use tables of inputs. The last one joins a confirmed
 * prefix with the later segments before filtering, so a filler phrase is judged against the entire
 * text.
 */
#include "asr/transcript_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "asr/asr_segment.h"

namespace nuvra {
namespace {

TEST(TranscriptFilter, RemovesOneTrailingFillerPhraseAfterOtherWords) {
  // "Bye bye." shows how phrases are tried: "bye bye" needs more than two words and is passed
  // over, then "bye" matches the last word and leaves "Bye". Runs of spaces survive unless a
  // phrase is removed, since only then are the words joined anew.
  const struct {
    std::string_view text;
    std::string_view filtered;
  } cases[] = {
      {" Let's meet at noon. Thank you. ", "Let's meet at noon."},
      {"Thank you.", "Thank you."},  // two words are not more than the phrase's two
      {"Bye bye.", "Bye"},
      {"Send it, yes", "Send it,"},
      {"Sí, gracias. Sí.", "Sí, gracias."},
      {"Great talk. Thanks for watching!", "Great talk."},
      {"Buen día. GRACIAS POR VER EL VIDEO", "Buen día."},
      {"Hola, suscríbete.", "Hola,"},
      {"Bueno, nos vemos la próxima.", "Bueno,"},
      {"Nos vemos", "Nos vemos"},
      {"thanks thanks", "thanks"},  // at most one phrase goes
      {"Okay. Thank you. Bye.", "Okay. Thank you."},
      {"keep   these    spaces", "keep   these    spaces"},
      {"keep   these    words thank you", "keep these words"},
      {"Thank you very much", "Thank you very much"},
      {"It's thankyou", "It's thankyou"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(filter_asr_hallucinations(c.text), c.filtered) << c.text;
}

TEST(TranscriptFilter, StripsTrailingAnnotationsAndRepeatedSentences) {
  // Each stage runs once. In "(laughs) yes (Music)" the annotation goes, then "yes", and the
  // "(laughs)" now at the end stays because annotations are not stripped again.
  const struct {
    std::string_view text;
    std::string_view filtered;
  } cases[] = {
      {"Hello (laughs) [Music]", "Hello"},
      {"[BLANK_AUDIO]", ""},
      {"a [b] c]", "a [b] c]"},              // two closers after the last opener: stays
      {"note ]", "note ]"},                  // no opener at all
      {"(laughs) yes (Music)", "(laughs)"},  // the filler goes once the annotation has
      {"Call me (maybe", "Call me (maybe"},
      {"We should go now. We should go now. [Music]", "We should go now."},
      {"The plan is simple. The plan is simple. Thank you.", "The plan is simple."},
  };
  for (const auto& c : cases) EXPECT_EQ(filter_asr_hallucinations(c.text), c.filtered) << c.text;
  EXPECT_EQ(strip_trailing_annotations("Hello (laughs) [Music]"), "Hello");
  EXPECT_EQ(strip_trailing_annotations("Thank you. [Music]"), "Thank you.");
}

TEST(TranscriptFilter, FinalTextLeavesOutSegmentsEndingInsideTheConfirmedOverlap) {
  // With an offset of 100 the first segment ends on it and is left out. The second starts before
  // it but ends at 101, so its whole text is kept.
  const std::vector<AsrSegment> segments = {
      {" again.", 0, 100}, {" Then we", 80, 101}, {" go. Thank you.", 101, 300}};
  const std::string prefix = "We met again.";
  EXPECT_EQ(filter_asr_hallucinations(prefix + segment_texts_after(segments, 100)),
            "We met again. Then we go.");
  EXPECT_EQ(segment_texts_after(segments, -1), " again. Then we go. Thank you.");
  EXPECT_EQ(segment_texts_after({}, 0), "");
}

}  // namespace
}  // namespace nuvra
