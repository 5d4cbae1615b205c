#include "core/grammar/wake_word_repair.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/text/utf8.h"

namespace nuvra {
namespace {

constexpr std::array<std::string_view, 15> misheard_wake_words = {
    "vv",    "kefe",  "govi",  "kowi",  "kori",  "kove",  "koby", "vovi",
    "kefey", "kovvy", "kobie", "kovei", "kovey", "kobir", "kovee"};

// Whether the match words from `at` on begin with `phrase`.
bool words_at(const UtteranceWords& words, std::size_t at, std::initializer_list<std::string_view> phrase) {
  if (at > words.size() || words.size() - at < phrase.size()) return false;
  std::size_t i = at;
  for (const std::string_view word : phrase) {
    if (words.match[i++] != word) return false;
  }
  return true;
}

// Turns the `length` words from `at` into the one match word `merged`, keeping the first raw word.
void merge(UtteranceWords& words, std::size_t at, std::size_t length, std::string_view merged) {
  words.match[at] = std::string(merged);
  for (std::size_t k = 1; k < length; ++k) words.erase(at + 1);
}

// "kovi" and exactly one more character, other than "c" ("kovic" is a surname, not the wake word).
bool is_wake_word_with_one_extra(std::string_view word) {
  if (word.size() <= wake_word.size() || !word.starts_with(wake_word)) return false;
  const std::string_view rest = word.substr(wake_word.size());
  return count_scalar_values(rest) == 1 && rest != "c";
}

// The scanning passes rebuild the lists in one left-to-right pass instead of erasing in place, so
// that a long dictation full of merges costs linear time.
void append_word(UtteranceWords& out, std::string_view raw, std::string match) {
  out.raw.push_back(raw);
  out.match.push_back(std::move(match));
}

// Merges every adjacent pair `first second` into "kovi", left to right; a merged word is not
// paired again.
void merge_every_pair(UtteranceWords& words, std::string_view first, std::string_view second) {
  UtteranceWords out;
  for (std::size_t i = 0; i < words.size();) {
    if (words_at(words, i, {first, second})) {
      append_word(out, words.raw[i], std::string(wake_word));
      i += 2;
    } else {
      append_word(out, words.raw[i], std::move(words.match[i]));
      ++i;
    }
  }
  words = std::move(out);
}

void repair_spanish_forms(UtteranceWords& words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words_at(words, i, {"ko", "deshacer"})) words.match[i] = wake_word;
  }
  UtteranceWords out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words_at(words, i, {"ko", "nuevo", "recordatorio"}) ||
        words_at(words, i, {"ko", "novo", "recordatorio"})) {
      // "y ko nuevo recordatorio": the "y" was the end of the sentence before, not part of it.
      if (!out.match.empty() && out.match.back() == "y") {
        out.raw.pop_back();
        out.match.pop_back();
      }
      append_word(out, words.raw[i], std::string(wake_word));
    } else {
      append_word(out, words.raw[i], std::move(words.match[i]));
    }
  }
  words = std::move(out);
}

// Each rule looks only at the first words, once, on what the rules before it left.
void repair_english_forms(UtteranceWords& words) {
  if (words_at(words, 0, {"go", "be"})) merge(words, 0, 2, wake_word);
  if (words_at(words, 0, {"co", "vee"})) merge(words, 0, 2, wake_word);
  if (words_at(words, 0, {"co", "and", "vee"})) merge(words, 0, 3, wake_word);
  if (words_at(words, 0, {"co", "vean"})) merge(words, 0, 2, wake_word);
  if (words_at(words, 0, {"cov", "vee"})) merge(words, 0, 2, "covey");
  if (words_at(words, 0, {"covy"})) words.match[0] = wake_word;
  if (words_at(words, 0, {"co", "and", "vie", "new"})) merge(words, 0, 3, wake_word);
  if (words_at(words, 0, {"ke"})) words.match[0] = wake_word;
}

}  // namespace

void repair_wake_word(UtteranceWords& words, bool spanish) {
  for (std::string& word : words.match) {
    if (std::ranges::find(misheard_wake_words, word) != misheard_wake_words.end() ||
        is_wake_word_with_one_extra(word)) {
      word = wake_word;
    }
  }
  merge_every_pair(words, "ke", "ve");
  merge_every_pair(words, "ko", "vi");
  if (spanish && words_at(words, 0, {"go", "vi"})) merge(words, 0, 2, wake_word);
  if (words_at(words, 0, {"kivi"})) words.match[0] = wake_word;

  if (spanish) {
    repair_spanish_forms(words);
  } else {
    repair_english_forms(words);
  }

  UtteranceWords joined;
  for (std::size_t i = 0; i < words.size();) {
    const bool after_wake_word = words.match[i] == wake_word;
    append_word(joined, words.raw[i], std::move(words.match[i]));
    if (after_wake_word &&
        (words_at(words, i + 1, {"que", "tal"}) || words_at(words, i + 1, {"whats", "up"}) ||
         words_at(words, i + 1, {"whats", "app"}))) {
      append_word(joined, words.raw[i + 1], "whatsapp");
      i += 3;
    } else {
      ++i;
    }
  }

  UtteranceWords out;
  for (std::size_t i = 0; i < joined.size();) {
    const bool after_wake_word = joined.match[i] == wake_word;
    append_word(out, joined.raw[i], std::move(joined.match[i]));
    i += after_wake_word && words_at(joined, i + 1, {"y"}) ? 2 : 1;
  }
  words = std::move(out);
}

}  // namespace nuvra
