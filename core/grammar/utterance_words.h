#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// The words of one utterance in two parallel lists. raw[i] is the token as spoken or typed (case and
// punctuation kept), a slice of the utterance text, used only to rebuild argument texts. match[i]
// is the same token lower-cased, stripped to its letters and digits and accent-folded; it may be
// empty (a token of punctuation only) and then equals no phrase word. Both lists always have the
// same length; whatever removes a word removes it from both.
struct UtteranceWords {
  std::vector<std::string_view> raw;
  std::vector<std::string> match;

  std::size_t size() const { return match.size(); }
  // Removes word `index` from both lists.
  void erase(std::size_t index);
  // The words from `begin` up to `end` (clamped to the list) as a new pair of lists.
  UtteranceWords slice(std::size_t begin, std::size_t end) const;
  // The raw words from `begin` up to `end` joined by single spaces; "" for an empty range.
  std::string raw_text(std::size_t begin, std::size_t end) const;
};

// The wake word as a match word.
inline constexpr std::string_view wake_word = "kovi";

// The tokens of an utterance: the pieces between runs of Unicode white space, where a token that
// starts with the wake word (any ASCII letter case) glued to a word of two or more letters or
// digits is cut after the wake word: "Kovienter" gives "Kovi" and "enter"; "Kovi," and "Kovi's"
// stay whole.
std::vector<std::string_view> split_utterance_tokens(std::string_view text);

// The alphanumeric characters of a word in order, full-Unicode lower-cased: "Kovi," gives "kovi",
// "¿Qué?" gives "qué".
std::string normalize_token(std::string_view word);

// Folds exactly the six Spanish accented lower-case letters á é í ó ú ñ to their plain letters;
// everything else, "ü" included, stays.
std::string fold_accents(std::string_view word);

// The utterance's raw and match words, before any wake-word repair.
UtteranceWords utterance_words(std::string_view text);

// The non-empty normalised, accent-folded words of a text split at white space, without the
// wake-word cut: the words the instruction classifier compares.
std::vector<std::string> instruction_words(std::string_view text);

}  // namespace nuvra
