/*
 * Cleans a transcript in a fixed order: repeated sentences, then trailing annotations, then at
 * most one filler phrase. Each stage sees the result of the one before, so a filler hidden behind
 * "[Music]" can still be found. The word list holds views into a local string, and the result is
 * built as a string of its own before that local goes away.
 */
#include "asr/transcript_filter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/text/case_mapping.h"
#include "core/text/unicode_properties.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"
#include "core/text_rules/repeated_sentences.h"

namespace nuvra {
namespace {

// In the order they are tried; at most one is removed.
constexpr std::array<std::string_view, 19> filler_phrases = {
    "thank you for watching",
    "thanks for watching",
    "thank you",
    "thanks",
    "please subscribe",
    "see you next time",
    "bye bye",
    "bye",
    "yes",
    "gracias por ver el video",
    "gracias por ver",
    "gracias por suscribirte",
    "suscríbete",
    "nos vemos la próxima",
    "nos vemos",
    "chao chao",
    "chao",
    "adiós",
    "sí",
};

// The word without its leading and trailing characters that are neither letters nor digits.
std::string_view strip_outer_punctuation(std::string_view word) {
  // These start values give an empty range, so a word without any letter or digit comes back as an
  // empty view. Offsets are in bytes: in "¡sí!" the range runs from 2 to 5, which keeps both bytes
  // of "í".
  std::size_t begin = word.size();
  std::size_t end = 0;
  for (const Utf8Char& c : Utf8Chars(word)) {
    if (!is_alphanumeric(c.code_point)) continue;
    begin = std::min(begin, c.offset);
    end = c.offset + c.size;
  }
  return begin < end ? word.substr(begin, end - begin) : std::string_view();
}

std::size_t count_words(std::string_view phrase) { return std::ranges::count(phrase, ' ') + 1; }

std::string join_with_spaces(std::span<const std::string_view> words) {
  std::string joined;
  for (std::string_view word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

}  // namespace

std::string strip_trailing_annotations(std::string_view text) {
  while (!text.empty()) {
    const char closer = text.back();
    // Comparing single bytes is sound in UTF-8, where no byte of a multi-byte character equals an
    // ASCII bracket.
    const char opener = closer == ']' ? '[' : closer == ')' ? '(' : '\0';
    if (opener == '\0') break;
    const std::size_t at = text.rfind(opener);
    if (at == std::string_view::npos) break;
    // The part counted includes the final closer, so one is normal. A second, as in "[b] c]",
    // means that the opener was already closed earlier.
    if (std::ranges::count(text.substr(at), closer) > 1) break;
    text = trim_trailing_white_space(text.substr(0, at));
  }
  return std::string(text);
}

std::string filter_asr_hallucinations(std::string_view text) {
  const std::string deduplicated = drop_repeated_sentences(trim_white_space(text));
  const std::string stripped = strip_trailing_annotations(trim_trailing_white_space(deduplicated));
  if (stripped.empty()) return stripped;

  const std::vector<std::string_view> words = split_at_white_space(stripped);
  // Order matters where one phrase ends with another: "Okay bye bye" loses both words because "bye
  // bye" is tried before "bye".
  for (std::string_view phrase : filler_phrases) {
    const std::size_t k = count_words(phrase);
    // This also keeps the subtraction of k below from wrapping around.
    if (words.size() <= k) continue;  // a filler phrase alone may be what was said
    std::string tail;
    for (std::size_t i = words.size() - k; i < words.size(); ++i) {
      if (i > words.size() - k) tail += ' ';
      tail += lower_case(strip_outer_punctuation(words[i]));
    }
    if (tail == phrase) return join_with_spaces(std::span(words).first(words.size() - k));
  }
  return stripped;
}

}  // namespace nuvra
