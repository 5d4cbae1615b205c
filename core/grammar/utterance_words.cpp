/*
 * Cuts text at white space and reduces each word to a form fit for comparing: letters and digits
 * only, lower-cased, then stripped of Spanish accents. One path keeps the written words and the
 * comparable ones in two lists that share their indexes, and also separates a wake word glued to
 * the next word. The other returns just the comparable words. The written words are views, so the
 * text must outlive them.
 */
#include "core/grammar/utterance_words.h"

#include <algorithm>

#include "core/text/case_mapping.h"
#include "core/text/unicode_properties.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// Lowers the token's letters but not the wake word's, so wake_word itself must be lower case to
// match.
bool starts_with_wake_word_any_case(std::string_view token) {
  if (token.size() < wake_word.size()) return false;
  for (std::size_t i = 0; i < wake_word.size(); ++i) {
    char c = token[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != wake_word[i]) return false;
  }
  return true;
}

// Counts characters, not bytes, so a lone "ñ" is one although it takes two bytes.
bool has_two_alphanumerics(std::string_view text) {
  int count = 0;
  for (const Utf8Char& c : Utf8Chars(text)) {
    if (is_alphanumeric(c.code_point) && ++count == 2) return true;
  }
  return false;
}

// Knows lower-case letters only, so a word has to be lower-cased before it is folded.
char32_t folded_accent(char32_t c) {
  switch (c) {
    case U'\u00E1': return U'a';
    case U'\u00E9': return U'e';
    case U'\u00ED': return U'i';
    case U'\u00F1': return U'n';
    case U'\u00F3': return U'o';
    case U'\u00FA': return U'u';
    default: return c;
  }
}

}  // namespace

// Removes the same index from both lists to keep them aligned; an index past the end does nothing.
void UtteranceWords::erase(std::size_t index) {
  if (index >= match.size()) return;
  raw.erase(raw.begin() + static_cast<std::ptrdiff_t>(index));
  match.erase(match.begin() + static_cast<std::ptrdiff_t>(index));
}

UtteranceWords UtteranceWords::slice(std::size_t begin, std::size_t end) const {
  // The end is clamped before the beginning is clamped to it, so reversed or distant bounds give
  // an empty part: with 3 words, slice(5, 9) becomes 3 to 3.
  end = std::min(end, size());
  begin = std::min(begin, end);
  UtteranceWords part;
  part.raw.assign(raw.begin() + static_cast<std::ptrdiff_t>(begin),
                  raw.begin() + static_cast<std::ptrdiff_t>(end));
  part.match.assign(match.begin() + static_cast<std::ptrdiff_t>(begin),
                    match.begin() + static_cast<std::ptrdiff_t>(end));
  return part;
}

std::string UtteranceWords::raw_text(std::size_t begin, std::size_t end) const {
  end = std::min(end, raw.size());
  std::string text;
  for (std::size_t i = begin; i < end; ++i) {
    if (i > begin) text += ' ';
    text += raw[i];
  }
  return text;
}

// The glued wake word is cut off only when the rest has two letters or digits; a trailing comma or
// a single added letter leaves the piece whole.
std::vector<std::string_view> split_utterance_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  for (const std::string_view piece : split_at_white_space(text)) {
    // The first four bytes are ASCII letters, so the cut falls on a character boundary.
    if (piece.size() > wake_word.size() && starts_with_wake_word_any_case(piece) &&
        has_two_alphanumerics(piece.substr(wake_word.size()))) {
      tokens.push_back(piece.substr(0, wake_word.size()));
      tokens.push_back(piece.substr(wake_word.size()));
    } else {
      tokens.push_back(piece);
    }
  }
  return tokens;
}

// Punctuation inside a word closes up: "10:30" becomes "1030", so clock times have to be read from
// the word as written.
std::string normalize_token(std::string_view word) {
  std::string kept;
  kept.reserve(word.size());
  for (const Utf8Char& c : Utf8Chars(word)) {
    if (is_alphanumeric(c.code_point)) kept.append(word.substr(c.offset, c.size));
  }
  return lower_case(kept);
}

std::string fold_accents(std::string_view word) {
  std::string folded;
  folded.reserve(word.size());
  for (const Utf8Char& c : Utf8Chars(word)) {
    const char32_t plain = folded_accent(c.code_point);
    if (plain != c.code_point) {
      // Every changed code point is a plain ASCII letter, so the narrowing loses nothing.
      folded.push_back(static_cast<char>(plain));
    } else {
      // Kept byte for byte, so that an ill-formed sequence is not rewritten here.
      folded.append(word.substr(c.offset, c.size));
    }
  }
  return folded;
}

UtteranceWords utterance_words(std::string_view text) {
  UtteranceWords words;
  words.raw = split_utterance_tokens(text);
  words.match.reserve(words.raw.size());
  // A token without letters or digits leaves an empty entry, as in "call - mom"; skipping it would
  // shift the later indexes against raw.
  for (const std::string_view token : words.raw) words.match.push_back(fold_accents(normalize_token(token)));
  return words;
}

std::vector<std::string> instruction_words(std::string_view text) {
  std::vector<std::string> words;
  for (const std::string_view piece : split_at_white_space(text)) {
    std::string word = fold_accents(normalize_token(piece));
    // Empty words are dropped here, as no second list has to stay in step.
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

}  // namespace nuvra
