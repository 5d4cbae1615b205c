#include "core/text_rules/phrase_match.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/grammar/utterance_words.h"
#include "core/text/ascii_case.h"
#include "core/text/unicode_properties.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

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

// FNV-1a: short words, computed once per token and once per pattern.
constexpr std::uint64_t word_hash(std::string_view word) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char c : word) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

// The number words in an open-addressing table built at compile time: every token of every text
// is looked up, so a lookup costs one hash and, for most words, no comparison at all.
constexpr std::size_t number_slots = 256;
constexpr auto number_table = [] {
  std::array<const NumberWord*, number_slots> slots{};
  for (const NumberWord& number : number_words) {
    std::size_t slot = word_hash(number.word) % number_slots;
    while (slots[slot] != nullptr) slot = (slot + 1) % number_slots;
    slots[slot] = &number;
  }
  return slots;
}();

std::optional<std::string_view> number_digits(std::string_view word) {
  // Every number word is 3 to 10 bytes long.
  if (word.size() < 3 || word.size() > 10) return std::nullopt;
  for (std::size_t slot = word_hash(word) % number_slots; number_table[slot] != nullptr;
       slot = (slot + 1) % number_slots) {
    if (number_table[slot]->word == word) return number_table[slot]->digits;
  }
  return std::nullopt;
}

// Hands the match word of a token to `use` and answers what it answers. Every token of every text
// and the first word of every stored phrase passes through here, so the usual case, a short ASCII
// token, is folded on the stack without decoding or allocating.
template <class Use>
auto with_match_word(std::string_view token, Use&& use) {
  constexpr std::size_t short_token = 64;
  if (token.size() <= short_token) {
    std::array<char, short_token> buffer;
    std::size_t length = 0;
    bool ascii = true;
    for (const char c : token) {
      if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        buffer[length++] = c;
      } else if (c >= 'A' && c <= 'Z') {
        buffer[length++] = ascii_lower(c);
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        ascii = false;
        break;
      }
    }
    if (ascii) {
      const std::string_view word(buffer.data(), length);
      return use(number_digits(word).value_or(word));
    }
  }
  const std::string word = normalize_token(token);
  return use(number_digits(word).value_or(word));
}

// Two adjacent match words. A collision only lets a phrase through that then fails to match.
std::uint64_t pair_hash(std::uint64_t first, std::uint64_t second) {
  return (first * 0x9E3779B97F4A7C15) ^ (second + 0x632BE59BD9B4E019 + (first << 6) + (first >> 2));
}

// The trailing run of non-alphanumeric characters of a token; the whole token when it has none.
std::string_view trailing_punctuation(std::string_view token) {
  std::size_t end_of_last_alphanumeric = 0;
  for (const Utf8Char& c : Utf8Chars(token)) {
    if (is_alphanumeric(c.code_point)) end_of_last_alphanumeric = c.offset + c.size;
  }
  return token.substr(end_of_last_alphanumeric);
}

// The patterns that can start at a token, found by the hash of their first word. Each bucket chains
// its patterns in the order the caller gave them, so the first pattern of a chain that matches is
// the first in the caller's order. Patterns that can never match (no words, longer than the text)
// are left out. Built for each call: the patterns are never kept between texts.
class FirstWordIndex {
 public:
  FirstWordIndex(std::span<const PhrasePattern> patterns, std::size_t token_count)
      : next_(patterns.size(), none), hashes_(patterns.size()) {
    std::size_t buckets = 16;
    while (buckets < 2 * patterns.size()) buckets *= 2;
    heads_.assign(buckets, none);
    mask_ = buckets - 1;
    for (std::size_t i = patterns.size(); i-- > 0;) {
      const auto& words = patterns[i].words;
      if (words.empty() || words.size() > token_count) continue;
      hashes_[i] = word_hash(words.front());
      std::uint32_t& head = heads_[hashes_[i] & mask_];
      next_[i] = head;
      head = static_cast<std::uint32_t>(i);
    }
  }

  // Calls found(pattern index) for each pattern whose first word has the hash, in the caller's
  // order, until it answers true.
  template <class Found>
  void find(std::uint64_t hash, Found&& found) const {
    for (std::uint32_t i = heads_[hash & mask_]; i != none; i = next_[i]) {
      if (hashes_[i] == hash && found(i)) return;
    }
  }

 private:
  static constexpr std::uint32_t none = UINT32_MAX;
  std::vector<std::uint32_t> heads_;
  std::vector<std::uint32_t> next_;
  std::vector<std::uint64_t> hashes_;
  std::size_t mask_ = 0;
};

bool matches_at(const PhrasePattern& pattern, const std::vector<std::string>& match_words, std::size_t at) {
  if (at + pattern.words.size() > match_words.size()) return false;
  for (std::size_t k = 0; k < pattern.words.size(); ++k) {
    if (pattern.words[k] != match_words[at + k]) return false;
  }
  return true;
}

}  // namespace

std::string expand_number_words(std::string_view token) {
  return with_match_word(token, [](std::string_view word) { return std::string(word); });
}

std::vector<std::string> phrase_words(std::string_view phrase) {
  std::vector<std::string> words;
  for (const std::string_view piece : split_at_white_space(phrase))
    words.push_back(expand_number_words(piece));
  return words;
}

// A counting sort by word count: stable, and it moves each pattern once.
void order_longest_first(std::vector<PhrasePattern>& patterns) {
  std::size_t longest = 0;
  for (const PhrasePattern& pattern : patterns) longest = std::max(longest, pattern.words.size());
  std::vector<std::size_t> start(longest + 2, 0);  // start[longest - n + 1] counts patterns of n words
  for (const PhrasePattern& pattern : patterns) ++start[longest - pattern.words.size() + 1];
  for (std::size_t slot = 1; slot < start.size(); ++slot) start[slot] += start[slot - 1];
  std::vector<PhrasePattern> ordered(patterns.size());
  for (PhrasePattern& pattern : patterns)
    ordered[start[longest - pattern.words.size()]++] = std::move(pattern);
  patterns = std::move(ordered);
}

PhraseText::PhraseText(std::string_view text) : text_(text), tokens_(split_at_white_space(text)) {
  match_words_.reserve(tokens_.size());
  match_hashes_.reserve(tokens_.size());
  for (const std::string_view token : tokens_) {
    match_words_.push_back(expand_number_words(token));
    match_hashes_.push_back(word_hash(match_words_.back()));
  }
  sorted_hashes_ = match_hashes_;
  std::ranges::sort(sorted_hashes_);
  for (std::size_t i = 1; i < match_hashes_.size(); ++i) {
    sorted_pair_hashes_.push_back(pair_hash(match_hashes_[i - 1], match_hashes_[i]));
  }
  std::ranges::sort(sorted_pair_hashes_);
}

bool PhraseText::may_match(std::string_view phrase) const {
  const std::string_view rest = trim_leading_white_space(phrase);
  if (rest.empty()) return false;  // no words
  const std::size_t first_end = find_white_space(rest);
  const std::uint64_t first = with_match_word(rest.substr(0, first_end), word_hash);
  const std::string_view after = trim_leading_white_space(rest.substr(first_end));
  if (after.empty()) return std::ranges::binary_search(sorted_hashes_, first);
  const std::uint64_t second = with_match_word(after.substr(0, find_white_space(after)), word_hash);
  return std::ranges::binary_search(sorted_pair_hashes_, pair_hash(first, second));
}

std::string PhraseText::replace(std::span<const PhrasePattern> patterns, bool whole_utterance) const {
  if (patterns.empty() || tokens_.empty()) return std::string(text_);
  const FirstWordIndex index(patterns, tokens_.size());

  std::string out;
  out.reserve(text_.size());
  bool replaced = false;
  std::size_t j = 0;
  while (j < tokens_.size()) {
    if (j > 0) out.push_back(' ');
    const PhrasePattern* found = nullptr;
    index.find(match_hashes_[j], [&](std::uint32_t pattern) {
      if (!matches_at(patterns[pattern], match_words_, j)) return false;
      found = &patterns[pattern];
      return true;
    });
    if (found == nullptr) {
      out.append(tokens_[j]);
      ++j;
      continue;
    }
    const std::size_t last = j + found->words.size() - 1;
    out.append(found->replacement);
    if (!(whole_utterance && j == 0 && last == tokens_.size() - 1))
      out.append(trailing_punctuation(tokens_[last]));
    replaced = true;
    j = last + 1;
  }
  return replaced ? out : std::string(text_);
}

std::string match_phrases(std::string_view text, std::span<const PhrasePattern> patterns,
                          bool whole_utterance) {
  if (patterns.empty()) return std::string(text);
  return PhraseText(text).replace(patterns, whole_utterance);
}

}  // namespace nuvra
