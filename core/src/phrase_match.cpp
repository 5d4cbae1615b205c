#include "phrase_match.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "unicode_properties.h"
#include "utf8.h"
#include "utterance_words.h"
#include "white_space_text.h"

namespace nuvra {
namespace {

struct NumberWord {
  std::string_view word;
  std::string_view digits;
};

// English and Spanish alike: the caller does not say which language was spoken, and a dictation may
// mix both. Only these whole words count; compounds keep their letters.
constexpr auto number_words = std::to_array<NumberWord>({
    {"zero", "0"},       {"cero", "0"},        {"one", "1"},         {"uno", "1"},       {"una", "1"},
    {"two", "2"},        {"dos", "2"},         {"three", "3"},       {"tres", "3"},      {"four", "4"},
    {"cuatro", "4"},     {"five", "5"},        {"cinco", "5"},       {"six", "6"},       {"seis", "6"},
    {"seven", "7"},      {"siete", "7"},       {"eight", "8"},       {"ocho", "8"},      {"nine", "9"},
    {"nueve", "9"},      {"ten", "10"},        {"diez", "10"},       {"eleven", "11"},   {"once", "11"},
    {"twelve", "12"},    {"doce", "12"},       {"thirteen", "13"},   {"trece", "13"},    {"fourteen", "14"},
    {"catorce", "14"},   {"fifteen", "15"},    {"quince", "15"},     {"sixteen", "16"},  {"dieciséis", "16"},
    {"dieciseis", "16"}, {"seventeen", "17"},  {"diecisiete", "17"}, {"eighteen", "18"}, {"dieciocho", "18"},
    {"nineteen", "19"},  {"diecinueve", "19"}, {"twenty", "20"},     {"veinte", "20"},   {"thirty", "30"},
    {"treinta", "30"},   {"forty", "40"},      {"cuarenta", "40"},   {"fifty", "50"},    {"cincuenta", "50"},
    {"sixty", "60"},     {"sesenta", "60"},    {"seventy", "70"},    {"setenta", "70"},  {"eighty", "80"},
    {"ochenta", "80"},   {"ninety", "90"},     {"noventa", "90"},    {"hundred", "100"}, {"cien", "100"},
    {"ciento", "100"},
});

std::optional<std::string_view> number_digits(std::string_view word) {
  // Every number word is 3 to 10 bytes long; most tokens are rejected here.
  if (word.size() < 3 || word.size() > 10) return std::nullopt;
  for (const NumberWord& number : number_words) {
    if (number.word == word) return number.digits;
  }
  return std::nullopt;
}

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Letters and digits, lower-cased: the same as normalize_token for ASCII, without the decoding.
std::string ascii_match_word(std::string_view token) {
  std::string word;
  word.reserve(token.size());
  for (const char c : token) {
    if (c >= 'a' && c <= 'z') {
      word.push_back(c);
    } else if (c >= 'A' && c <= 'Z') {
      word.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (c >= '0' && c <= '9') {
      word.push_back(c);
    }
  }
  return word;
}

// The trailing run of non-alphanumeric characters of a token; the whole token when it has none.
std::string_view trailing_punctuation(std::string_view token) {
  std::size_t end_of_last_alphanumeric = 0;
  for (const Utf8Char& c : Utf8Chars(token)) {
    if (is_alphanumeric(c.code_point)) end_of_last_alphanumeric = c.offset + c.size;
  }
  return token.substr(end_of_last_alphanumeric);
}

// The patterns that can start at a token, found by their first word. Entries are sorted by first
// word and then by position in the pattern list, so the entries for one word come in the order the
// caller gave the patterns. Patterns that can never match (no words, longer than the text) are left
// out.
struct FirstWordEntry {
  std::string_view word;
  std::uint32_t pattern;
};

std::vector<FirstWordEntry> index_by_first_word(std::span<const PhrasePattern> patterns,
                                                std::size_t token_count) {
  std::vector<FirstWordEntry> index;
  index.reserve(patterns.size());
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const auto& words = patterns[i].words;
    if (words.empty() || words.size() > token_count) continue;
    index.push_back({words.front(), static_cast<std::uint32_t>(i)});
  }
  std::ranges::sort(index, [](const FirstWordEntry& a, const FirstWordEntry& b) {
    return std::pair(a.word, a.pattern) < std::pair(b.word, b.pattern);
  });
  return index;
}

bool matches_at(const PhrasePattern& pattern, const std::vector<std::string>& match_words, std::size_t at) {
  if (at + pattern.words.size() > match_words.size()) return false;
  // The first word was found through the index.
  for (std::size_t k = 1; k < pattern.words.size(); ++k) {
    if (pattern.words[k] != match_words[at + k]) return false;
  }
  return true;
}

}  // namespace

std::string expand_number_words(std::string_view token) {
  std::string word = is_ascii(token) ? ascii_match_word(token) : normalize_token(token);
  if (auto digits = number_digits(word)) return std::string(*digits);
  return word;
}

std::vector<std::string> phrase_words(std::string_view phrase) {
  std::vector<std::string> words;
  for (const std::string_view piece : split_at_white_space(phrase))
    words.push_back(expand_number_words(piece));
  return words;
}

void order_longest_first(std::vector<PhrasePattern>& patterns) {
  std::ranges::stable_sort(patterns, [](const PhrasePattern& a, const PhrasePattern& b) {
    return a.words.size() > b.words.size();
  });
}

std::string match_phrases(std::string_view text, std::span<const PhrasePattern> patterns,
                          bool whole_utterance) {
  if (patterns.empty()) return std::string(text);
  const std::vector<std::string_view> tokens = split_at_white_space(text);
  if (tokens.empty()) return std::string(text);

  std::vector<std::string> match_words;
  match_words.reserve(tokens.size());
  for (const std::string_view token : tokens) match_words.push_back(expand_number_words(token));

  const std::vector<FirstWordEntry> index = index_by_first_word(patterns, tokens.size());
  const auto by_word = [](const FirstWordEntry& entry) { return entry.word; };

  std::string out;
  out.reserve(text.size());
  bool replaced = false;
  std::size_t j = 0;
  while (j < tokens.size()) {
    if (j > 0) out.push_back(' ');
    const PhrasePattern* found = nullptr;
    const auto candidates = std::ranges::equal_range(index, std::string_view(match_words[j]), {}, by_word);
    for (const FirstWordEntry& entry : candidates) {
      if (matches_at(patterns[entry.pattern], match_words, j)) {
        found = &patterns[entry.pattern];
        break;
      }
    }
    if (found == nullptr) {
      out.append(tokens[j]);
      ++j;
      continue;
    }
    const std::size_t last = j + found->words.size() - 1;
    out.append(found->replacement);
    if (!(whole_utterance && j == 0 && last == tokens.size() - 1))
      out.append(trailing_punctuation(tokens[last]));
    replaced = true;
    j = last + 1;
  }
  return replaced ? out : std::string(text);
}

}  // namespace nuvra
