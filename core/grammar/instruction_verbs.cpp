/*
 * Works out what an instruction acts on by comparing how its words begin with tables of English
 * and Spanish stems. The text is first cut into lower-cased words with the Spanish accents folded,
 * so the tables hold plain spellings. The tables are then tried one after another over the whole
 * instruction and the first hit decides. No hit gives no mode, which has a byte of its own beside
 * the modes.
 */
#include "core/grammar/instruction_verbs.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/grammar/utterance_words.h"

namespace nuvra {
namespace {

// Compared as whole words, not as stems, so "item" does not count as "it". The words must already
// be folded: "ésta" is found only as "esta".
constexpr std::array<std::string_view, 15> demonstrative_words = {"it",   "this", "that", "these", "those",
                                                                  "eso",  "esa",  "ese",  "esto",  "esta",
                                                                  "este", "esos", "esas", "estos", "estas"};

constexpr std::array<std::string_view, 7> screenshot_stems = {"screen",  "chart",  "graph", "diagram",
                                                              "pantall", "grafic", "captur"};
constexpr std::array<std::string_view, 3> pdf_stems = {"document", "pdf", "archiv"};
constexpr std::array<std::string_view, 11> analysis_stems = {"resum",    "summar",  "explic",  "explain",
                                                             "describ",  "analyze", "analyse", "analiz",
                                                             "critique", "critic",  "compar"};
// Tried before the new-content stems, so "draft a shorter version" is an edit of the selection:
// "shorter" hits "short" before "draft" is looked at.
constexpr std::array<std::string_view, 34> editing_stems = {
    "rewrite",   "reword",    "rephrase", "short",   "lengthen",  "expand",    "fix",
    "correct",   "formal",    "polish",   "tighten", "translate", "proofread", "punctuat",
    "capitaliz", "capitalis", "casual",   "concis",  "simplif",   "reescrib",  "reformul",
    "reescrit",  "acort",     "alarg",    "ampli",   "formaliz",  "traduc",    "corrig",
    "correg",    "arregl",    "pul",      "puntu",   "simplific", "sencill"};
constexpr std::array<std::string_view, 5> make_stems = {"make", "haz", "pon", "vuelv", "conviert"};
constexpr std::array<std::string_view, 11> new_content_stems = {
    "draft",  "write",  "compose", "generate", "brainstorm", "outline",
    "redact", "escrib", "compon",  "gener",    "borrador"};

// Anchored at the start of the word, so "rewrite" does not match the stem "write".
bool begins_with_any(std::string_view word, std::span<const std::string_view> stems) {
  return std::ranges::any_of(stems, [&](std::string_view stem) { return word.starts_with(stem); });
}

bool any_word_begins_with(std::span<const std::string> words, std::span<const std::string_view> stems) {
  return std::ranges::any_of(words, [&](const std::string& word) { return begins_with_any(word, stems); });
}

}  // namespace

bool has_demonstrative_word(std::span<const std::string> words) {
  return std::ranges::any_of(words, [](const std::string& word) {
    return std::ranges::find(demonstrative_words, word) != demonstrative_words.end();
  });
}

// Phases in a fixed order, each over all the words before the next: what the instruction shows
// (a screen, a document) outweighs what it asks to do with it.
std::optional<CloudContextMode> classify_instruction_verb(std::string_view text, bool /*spanish*/) {
  const std::vector<std::string> words = instruction_words(text);
  if (words.empty()) return std::nullopt;
  if (any_word_begins_with(words, screenshot_stems)) return CloudContextMode::Screenshot;
  // "Summarize this document" ends here as Pdf; the analysis stem "summar" is not reached.
  if (any_word_begins_with(words, pdf_stems)) return CloudContextMode::Pdf;
  if (any_word_begins_with(words, analysis_stems)) return CloudContextMode::Selection;
  if (any_word_begins_with(words, editing_stems)) return CloudContextMode::Selection;

  const bool demonstrative = has_demonstrative_word(words);
  for (const std::string& word : words) {
    // A bare "make" needs something to point at ("make it nicer"); a longer word built on one of
    // these verbs ("hazlo", "conviértelo") carries its own object.
    for (const std::string_view stem : make_stems) {
      if (!word.starts_with(stem)) continue;
      // "hazlo" is longer than "haz" and decides alone. "Make a draft" meets neither condition, so
      // the loop runs out and the new-content stems still get their turn.
      if (word.size() > stem.size() || demonstrative) return CloudContextMode::Selection;
    }
  }

  if (any_word_begins_with(words, new_content_stems)) {
    // "Write about this" works on the selection; "write a poem" points at nothing, so it is just
    // answered.
    return demonstrative ? CloudContextMode::Selection : CloudContextMode::JustAnswer;
  }
  return std::nullopt;
}

std::uint8_t cloud_context_byte(std::optional<CloudContextMode> mode) {
  // Tests whether a mode is present, not its value, so Selection is sent as its own 0 and not as
  // undecided.
  return mode ? static_cast<std::uint8_t>(*mode) : undecided_cloud_context_byte;
}

}  // namespace nuvra
