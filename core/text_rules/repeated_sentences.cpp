/*
 * Cuts the text into consecutive pieces that together cover every byte, then appends each to the
 * result unless it repeats the piece appended last.
 */
#include "core/text_rules/repeated_sentences.h"

#include <vector>

#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// Sentences of up to three words ("Yes.", "Thank you.") are said twice on purpose.
constexpr std::size_t min_words_of_a_dropped_repeat = 4;

// The views point into the caller's text. "Wait..." gives "Wait.", "." and ".".
std::vector<std::string_view> split_sentences(std::string_view text) {
  std::vector<std::string_view> sentences;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' || c == '!' || c == '?') {
      sentences.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < text.size()) sentences.push_back(text.substr(start));
  return sentences;
}

}  // namespace

std::string drop_repeated_sentences(std::string_view text) {
  std::string kept;
  std::string_view last_kept;
  bool any_kept = false;
  for (std::string_view sentence : split_sentences(text)) {
    // A later sentence carries the blank after the previous mark, as in " We go home now.", so
    // untrimmed copies would differ.
    const std::string_view trimmed = trim_white_space(sentence);
    const bool repeat = any_kept && split_at_white_space(sentence).size() >= min_words_of_a_dropped_repeat &&
                        trimmed == trim_white_space(last_kept);
    // last_kept is unchanged here, so a third copy in a row goes too.
    if (repeat) continue;
    kept += sentence;
    last_kept = sentence;
    any_kept = true;
  }
  return kept;
}

}  // namespace nuvra
