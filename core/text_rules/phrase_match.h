#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// Dictionary corrections and snippet triggers replace spoken phrases. The recogniser writes the same
// words in many ways (capitals, punctuation, digits or number words), so phrases are compared word
// by word on match words: a token's letters and digits, lower-cased, with a number word of either
// language replaced by its digits ("Three." and "3" both give "3", "dieciséis" gives "16").

// One phrase to replace: its match words in order (phrase_words) and the text put in its place.
struct PhrasePattern {
  std::vector<std::string> words;
  std::string replacement;
};

// The match word of one token: its alphanumeric characters in order, lower-cased; a whole number word
// of the English or Spanish table becomes its digits. Compounds keep their letters ("twenty-one" gives
// "twentyone"), and a token of punctuation only gives "".
std::string expand_number_words(std::string_view token);

// The match words of a phrase split at white space, empty match words kept ("hi !" gives "hi", "").
// A phrase of white space only gives none.
std::vector<std::string> phrase_words(std::string_view phrase);

// Sorts patterns by their number of words, most first, keeping the given order between patterns of
// one length: the order the stores hand to match_phrases, so that a longer phrase wins at a position.
void order_longest_first(std::vector<PhrasePattern>& patterns);

// Replaces runs of tokens whose match words equal a pattern's words. At each token the patterns are
// tried in the given order and the first that matches wins; a pattern without words never matches.
// A replaced run keeps the trailing punctuation of its last token ("gonna," gives "going to,"),
// except in whole-utterance mode when the run is the whole text: then the replacement stands alone.
//
// When anything was replaced the result is the pieces joined with single blanks (runs of white
// space, line breaks included, become one blank, and the ends are trimmed). When nothing was
// replaced the text comes back byte for byte: callers take "the output differs" to mean that a
// snippet fired, so untouched text must never look changed.
std::string match_phrases(std::string_view text, std::span<const PhrasePattern> patterns,
                          bool whole_utterance);

// One text's tokens and match words, computed once, for callers that build their patterns for the
// text at hand: a phrase whose first match word, or first two match words side by side, do not
// occur in the text can never match there, so its pattern need not be built. replace() is match_phrases on
// this text. Refers to the text, which must outlive it.
class PhraseText {
 public:
  explicit PhraseText(std::string_view text);

  // False when the phrase has no words, or its first two match words (its only one) do not occur
  // side by side in the text; true may still not match.
  bool may_match(std::string_view phrase) const;

  std::string replace(std::span<const PhrasePattern> patterns, bool whole_utterance) const;

 private:
  std::string_view text_;
  std::vector<std::string_view> tokens_;
  std::vector<std::string> match_words_;
  std::vector<std::uint64_t> match_hashes_;
  std::vector<std::uint64_t> sorted_hashes_;
  std::vector<std::uint64_t> sorted_pair_hashes_;  // of each two adjacent match words
};

}  // namespace nuvra
