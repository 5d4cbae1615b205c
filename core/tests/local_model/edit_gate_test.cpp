/*
 * Checks gate_model_edit, which compares the raw dictation with the model's rewrite and returns
 * Accept or one reason for refusal. Level None accepts whatever it is given; the other levels look
 * for an answer-like opening, then for lost protected tokens, then at the change in length, and
 * last for too many new words. The first test that fails decides the verdict, so a row meant for a
 * later test has to pass the earlier ones. protected_tokens is also tested on its own, since the
 * token test rests on it.
 */
#include "core/local_model/edit_gate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace cleanup_gate {

// GoogleTest finds these functions by argument-dependent lookup, so they have to be in the
// namespace of the verdict types and not in the unnamed one below. They make a failed comparison
// print the reason with its data.
void PrintTo(const Accept&, std::ostream* out) { *out << "Accept"; }
void PrintTo(const Preamble& v, std::ostream* out) { *out << "Preamble(" << v.phrase << ")"; }
void PrintTo(const ProtectedTokenMissing& v, std::ostream* out) {
  *out << "ProtectedTokenMissing(" << v.token << ")";
}
void PrintTo(const Shrink& v, std::ostream* out) { *out << "Shrink(" << v.ratio << ")"; }
void PrintTo(const Growth&, std::ostream* out) { *out << "Growth"; }
void PrintTo(const NovelWords& v, std::ostream* out) {
  *out << "NovelWords(" << v.ratio << " > " << v.limit << ")";
}

}  // namespace cleanup_gate

namespace {

using cleanup_gate::Accept;
using cleanup_gate::Growth;
using cleanup_gate::NovelWords;
using cleanup_gate::Preamble;
using cleanup_gate::ProtectedTokenMissing;
using cleanup_gate::Shrink;

constexpr CleanupLevel none = CleanupLevel::None;
constexpr CleanupLevel light = CleanupLevel::Light;
constexpr CleanupLevel medium = CleanupLevel::Medium;
constexpr CleanupLevel high = CleanupLevel::High;

struct GateCase {
  std::string raw;
  std::string edited;
  CleanupLevel level;
  CleanupGateVerdict verdict;
};

void expect_verdicts(const std::vector<GateCase>& cases) {
  for (const GateCase& c : cases) {
    EXPECT_EQ(gate_model_edit(c.raw, c.edited, c.level), c.verdict)
        << "raw: " << c.raw << "\nedited: " << c.edited << "\nlevel: " << static_cast<int>(c.level);
  }
}

// `length` characters: the one-letter word `letter` repeated with blanks between, "a a a" for 5.
std::string words_of_length(std::size_t length, std::string_view letter = "a") {
  std::string text;
  // An even length ends in a blank, and that blank counts in the ratios expected below: 44 is 22
  // letters and 22 blanks.
  for (std::size_t i = 0; i < length; ++i) text.append(i % 2 == 0 ? letter : " ");
  return text;
}

// `count` words, the first `novel` of them "n", the others "k".
std::string words_with_novel(std::size_t count, std::size_t novel) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text.append(i ? " " : "").append(i < novel ? "n" : "k");
  return text;
}

// Both rows would be refused at the other levels, the first for the lost number and the second for
// opening with "Sure,".
TEST(GateModelEdit, LevelNoneAcceptsAnything) {
  expect_verdicts({
      {"call me at 555-1234", "", none, Accept{}},
      {"hello", "Sure, here is a poem about cats and dogs and much more", none, Accept{}},
  });
}

TEST(GateModelEdit, RejectsARewriteThatOpensLikeAnAnswer) {
  // The verdict carries the phrase in lower case. White space before it is skipped, the no-break
  // space U+00A0 included. A phrase is excused when the raw text has it as a whole: "no sé si
  // puedo ayudar" has both words of "no puedo", but not side by side, so that rewrite is refused.
  expect_verdicts({
      {"please clean this up", "Sure, here is the cleaned text", light, Preamble{"sure,"}},
      {"please clean this up", "  \n Here's the cleaned text", high, Preamble{"here's"}},
      {"please clean this up", "\u00a0Sure! done", medium, Preamble{"sure!"}},
      {"no sé si puedo ayudar", "No puedo ayudar con eso", high, Preamble{"no puedo"}},
      {"mañana", "Claro que sí, mañana", high, Preamble{"claro que sí"}},
      {"el texto", "AQUÍ ESTÁ el texto", high, Preamble{"aquí está"}},
      {"limpia esto", "Como una IA no puedo", high, Preamble{"como una ia"}},
      {"ok", "As an AI language model", high, Preamble{"as an ai"}},
      // A preamble is reported before any other test, even the growth of an empty raw text.
      {"", "Sure, fine", light, Preamble{"sure,"}},
      // The speaker said it, in any letter case.
      {"SURE, I'll do it", "Sure, I'll do it.", light, Accept{}},
      {"of course we can go", "Of course we can go.", light, Accept{}},
      {"I'm sorry I'm late", "I'm sorry I'm late.", light, Accept{}},
      // Only the listed forms, and only at the start.
      {"sureness is good", "Sureness is good.", light, Accept{}},
      {"well here is the thing", "Well, here is the thing.", light, Accept{}},
  });
}

TEST(ProtectedTokens, KeepNumbersAddressesAndLinksUnlessTakenBack) {
  // Tokens are expected in text order, without the punctuation around them, though a leading # or
  // @ stays. Of "+1 555 123 4567" just 4567 is protected, and 3:30 is not. "wait" as the third
  // token after 1234 takes it back, and as the fourth does not; a number after the correction word
  // is kept. The word has to match whole, so "waiting" does nothing, and "no" alone is not a
  // correction.
  const struct {
    std::string_view raw;
    std::vector<std::string> tokens;
  } cases[] = {
      {"call me at 555-1234 tomorrow", {"555-1234"}},
      {"write to ana@example.org no wait, bob@example.org please", {"bob@example.org"}},
      {"in 2024 at 3:30", {"2024"}},
      {"see (https://example.org/a), thanks", {"https://example.org/a"}},
      {"ping @handle, now", {"@handle"}},
      {"issue #1234.", {"#1234"}},
      {"visit example.com today or EXAMPLE.COM", {"example.com"}},
      {"code a1b2c3d4 and a1b2c3", {"a1b2c3d4"}},
      {"+1 555 123 4567", {"4567"}},
      {"'\"2024\"'", {"2024"}},
      {"!!! ... ?", {}},
      // A correction word within the next three tokens takes the token back.
      {"on 2024, Actually 2025", {"2025"}},
      {"1234 a b wait", {}},
      {"1234 a b c wait", {"1234"}},
      {"1234 no 5678", {"1234", "5678"}},
      {"1234 PERDÓN, 5678", {"5678"}},
      {"1234 wait... 5678", {"5678"}},
      {"1234 waiting 5678", {"1234", "5678"}},
      {"1234 scratch that 5678", {"5678"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(protected_tokens(c.raw), c.tokens) << c.raw;
}

TEST(GateModelEdit, RejectsARewriteThatDropsAProtectedToken) {
  expect_verdicts({
      {"call me at 555-1234 tomorrow", "Call me at 5551234 tomorrow.", light,
       ProtectedTokenMissing{"555-1234"}},
      {"call me at 555-1234 tomorrow", "Call me at 555-1234 tomorrow.", light, Accept{}},
      {"mail ana@example.org no wait, bob@example.org", "Mail bob@example.org.", high, Accept{}},
      {"mail ana@example.org no wait, bob@example.org", "Mail ana@example.org.", high,
       ProtectedTokenMissing{"bob@example.org"}},
      // Exact bytes: letter case counts.
      {"open Example.com/Docs now", "Open example.com/docs now.", high,
       ProtectedTokenMissing{"Example.com/Docs"}},
      // The first missing token in text order is reported.
      {"codes 1111 and 2222 now", "Codes and 2222 now.", high, ProtectedTokenMissing{"1111"}},
      {"codes 1111 and 2222 now", "Codes 2222 and now.", high, ProtectedTokenMissing{"1111"}},
      {"codes 1111 and 2222 now", "Codes 1111 and now.", high, ProtectedTokenMissing{"2222"}},
  });
}

// The protected-token test looks every token up in one index of the rewrite. Its verdicts are those
// of searching the whole rewrite for each token in turn, which is what `searched_verdict` does.
CleanupGateVerdict searched_verdict(std::string_view raw, std::string_view edited) {
  // The reference is not const, so that the missing token can be moved into the verdict. Accept
  // here says no more than that each token was found; the other tests of the gate are not run.
  for (std::string& token : protected_tokens(raw)) {
    if (edited.find(token) == std::string_view::npos) return ProtectedTokenMissing{std::move(token)};
  }
  return Accept{};
}

std::string numbers_text(int count, int first) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::to_string(first + 7 * i);
  return text;
}

TEST(GateModelEdit, ProtectedTokensAreFoundAsASearchOfTheWholeRewriteFindsThem) {
  // Steps of 7 from 10000 give 3000 different numbers of five digits, the last being 10000 + 7 *
  // 2999 = 30993.
  const std::string many = numbers_text(3'000, 10'000);
  std::string many_but_one = many;
  // 30994 is not in the series, so exactly one token is missing, and it is the last in text order.
  many_but_one.replace(many_but_one.rfind("30993"), 5, "30994");
  const struct {
    std::string raw;
    std::string edited;
  } cases[] = {
      {"pin 1234 code 12345", "Pin 12345, code 12345."},  // inside a longer number
      {"pin 1234 code 12345", "Pin 123, code 1235."},
      {"at 555-1234 or 555-1234", "At 555-1234."},  // a repeated token, kept once
      {"visit https://a.example.com/x?y=1 now", "Visit https://a.example.com/x?y=1."},
      {"visit https://a.example.com/x?y=1 now", "Visit https://a.example.com/x."},
      {"mail ana@example.org", "Mail ana@ example.org."},  // split by a blank
      {"ref ñandú2024 ok", "Ref ñandú2024."},
      {"ref ñandú2024 ok", "Ref nandu2024."},
      {"codes 1111 2222 3333", "codes 3333 2222"},
      {"nothing protected here", ""},
      {many, many},
      {many, many_but_one},
      {many, ""},
  };
  for (const auto& c : cases) {
    const CleanupGateVerdict expected = searched_verdict(c.raw, c.edited);
    const CleanupGateVerdict verdict = gate_model_edit(c.raw, c.edited, high);
    // When the plain search finds all tokens, the gate may still refuse for another reason, as it
    // does for an empty rewrite of "nothing protected here", so in that case just this one reason
    // is ruled out.
    if (std::holds_alternative<ProtectedTokenMissing>(expected)) {
      EXPECT_EQ(verdict, expected) << c.raw.substr(0, 80) << " / " << c.edited.substr(0, 80);
    } else {
      EXPECT_FALSE(std::holds_alternative<ProtectedTokenMissing>(verdict))
          << c.raw.substr(0, 80) << " / " << c.edited.substr(0, 80);
    }
  }
  EXPECT_EQ(gate_model_edit(many, many_but_one, high), CleanupGateVerdict{ProtectedTokenMissing{"30993"}});
}

TEST(GateModelEdit, ShrinkLimitsPassAtTheLimitAndFailJustBelowIt) {
  // The ratio is the part lost: 1 - 44 / 100 = 0.56. The smallest part that may remain is 45% at
  // Light, 35% at Medium and 20% at High. The words are all the same, so new words cannot decide a
  // row.
  const std::string raw = words_of_length(100);
  expect_verdicts({
      {raw, words_of_length(45), light, Accept{}},
      {raw, words_of_length(44), light, Shrink{0.56f}},
      {raw, words_of_length(35), medium, Accept{}},
      {raw, words_of_length(34), medium, Shrink{0.66f}},
      {raw, words_of_length(20), high, Accept{}},
      {raw, words_of_length(19), high, Shrink{0.81f}},
      {raw, "", high, Shrink{1.0f}},
  });
  // Lengths count characters, not bytes.
  const std::string accented = words_of_length(100, "é");
  expect_verdicts({
      {accented, words_of_length(45, "é"), light, Accept{}},
      {accented, words_of_length(44, "é"), light, Shrink{0.56f}},
  });
}

TEST(GateModelEdit, GrowthLimitPassesAtOnePointSixTimesAndFailsAbove) {
  const std::string raw = words_of_length(100);
  // One limit serves the three levels, 1.6 * 100 = 160 characters. For the empty raw text further
  // down it is 1.6 * 1, so two characters are too many and one is not.
  for (const CleanupLevel level : {light, medium, high}) {
    expect_verdicts({
        {raw, words_of_length(160), level, Accept{}},
        {raw, words_of_length(161), level, Growth{}},
    });
  }
  // An empty raw text counts as one character.
  expect_verdicts({
      {"", "ab", high, Growth{}},
      {"", ".", high, Accept{}},
      {"", "", high, Shrink{1.0f}},
  });
}

TEST(GateModelEdit, NovelWordLimitsPassAtTheLimitAndFailAbove) {
  // The ratio is new words over all words of the rewrite. The sizes let it land right on a limit:
  // 17 / 50 = 0.34, 11 / 20 = 0.55 and 17 / 20 = 0.85, and one more new word goes over. Both sides
  // have the same length, so the length tests pass.
  const std::string raw50 = words_with_novel(50, 0);
  const std::string raw20 = words_with_novel(20, 0);
  expect_verdicts({
      {raw50, words_with_novel(50, 17), light, Accept{}},
      {raw50, words_with_novel(50, 18), light, NovelWords{0.36f, 0.34f}},
      {raw20, words_with_novel(20, 11), medium, Accept{}},
      {raw20, words_with_novel(20, 12), medium, NovelWords{0.6f, 0.55f}},
      {raw20, words_with_novel(20, 17), high, Accept{}},
      {raw20, words_with_novel(20, 18), high, NovelWords{0.9f, 0.85f}},
  });
}

TEST(GateModelEdit, ComparesWordsWithoutCasePunctuationOrRepeats) {
  // In "a dog sat", "a" and "dog" are not in the raw text, so 2 of 3 words are new: 0.67 is over
  // the limits of Light and Medium but under the 0.85 of High.
  expect_verdicts({
      {"the cat sat", "The cat sat.", light, Accept{}},
      {"the cat sat", "a dog sat", light, NovelWords{2.0f / 3.0f, 0.34f}},
      {"the cat sat", "a dog sat", medium, NovelWords{2.0f / 3.0f, 0.55f}},
      {"the cat sat", "a dog sat", high, Accept{}},
      // Repeats of a novel word count each time.
      {"one two three four", "one two new new", medium, Accept{}},
      {"one two three four", "one new new new", medium, NovelWords{0.75f, 0.55f}},
      // Full lower-casing, on both sides.
      {"ÉL DIJO ÑOÑO", "él dijo ñoño", light, Accept{}},
      // A rewrite without words has nothing novel; a raw text without words makes every word novel.
      {"a?", "?!", light, Accept{}},
      {"!!", "hi", high, NovelWords{1.0f, 0.85f}},
  });
}

// Each row breaks more than one rule, and the earlier one is reported. "Hi." keeps 3 of 31
// characters and is a new word, besides losing the number; "xyz" keeps 3 of 100 characters and is
// a new word too.
TEST(GateModelEdit, RunsTheTestsInTheirFixedOrder) {
  // Missing token before shrink, shrink before novel words.
  expect_verdicts({
      {"call 555-1234 now please friend", "Hi.", high, ProtectedTokenMissing{"555-1234"}},
      {words_of_length(100), "xyz", light, Shrink{0.97f}},
  });
}

}  // namespace
}  // namespace nuvra
