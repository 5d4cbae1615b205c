#include "core/local_model/edit_gate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <unordered_set>

#include "core/text/case_mapping.h"
#include "core/text/substring_index.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// Tried in this order; the first that opens the rewrite (and is not in the raw text) is reported.
constexpr std::array<std::string_view, 22> preamble_phrases = {
    "sure,",        "sure!",        "here is",     "here's",         "i'm sorry",    "i am sorry",
    "as an ai",     "certainly",    "of course",   "i cannot",       "i can't help", "claro,",
    "claro!",       "aquí está",    "aquí tienes", "lo siento",      "como ia",      "como una ia",
    "por supuesto", "claro que sí", "no puedo",    "no puedo ayudar"};

// Words of a spoken self-correction: a token followed by one of them within three tokens was taken
// back by the speaker, so the rewrite may drop it.
constexpr std::array<std::string_view, 18> correction_words = {
    "wait",  "mean",  "mind",   "make",   "digo",    "sorry",   "meant",  "never",    "mejor",
    "dicho", "quise", "espera", "olvida", "scratch", "digamos", "perdón", "actually", "disculpa"};

constexpr std::size_t correction_reach = 3;
constexpr std::size_t protected_digit_count = 4;
constexpr float growth_factor = 1.6f;

struct GateLimits {
  float shrink;
  float novel_words;
};

GateLimits gate_limits(CleanupLevel level) {
  switch (level) {
    case CleanupLevel::Medium: return {0.65f, 0.55f};
    case CleanupLevel::High: return {0.80f, 0.85f};
    case CleanupLevel::None:
    case CleanupLevel::Light: break;
  }
  return {0.55f, 0.34f};
}

// The 32 printable ASCII characters that are neither letters, digits nor the blank. Bytes of a
// multi-byte UTF-8 sequence are never ASCII, so trimming bytes never cuts a character.
bool is_ascii_punctuation(char c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

bool is_trimmed_from_token(char c) { return is_ascii_punctuation(c) && c != '@' && c != '#'; }

template <typename Predicate>
std::string_view trim_bytes(std::string_view text, Predicate trimmed) {
  while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
  return text;
}

std::string normalized_word(std::string_view word) {
  return lower_case(trim_bytes(word, is_ascii_punctuation));
}

bool is_correction_word(std::string_view token) {
  return std::ranges::find(correction_words, normalized_word(token)) != correction_words.end();
}

bool is_protected(std::string_view token) {
  return token.find("://") != std::string_view::npos || token.find(".com") != std::string_view::npos ||
         token.find('@') != std::string_view::npos ||
         std::ranges::count_if(token, [](char c) { return c >= '0' && c <= '9'; }) >=
             static_cast<std::ptrdiff_t>(protected_digit_count);
}

std::optional<std::string_view> preamble_phrase(std::string_view raw, std::string_view edited) {
  const std::string opening = lower_case(trim_leading_white_space(edited));
  const std::string spoken = lower_case(raw);
  for (std::string_view phrase : preamble_phrases) {
    if (opening.starts_with(phrase) && spoken.find(phrase) == std::string::npos) return phrase;
  }
  return std::nullopt;
}

float novel_word_ratio(std::string_view raw, std::string_view edited) {
  std::unordered_set<std::string> spoken;
  for (std::string_view word : split_at_white_space(raw)) {
    if (std::string normalized = normalized_word(word); !normalized.empty())
      spoken.insert(std::move(normalized));
  }
  std::size_t words = 0;
  std::size_t novel = 0;
  for (std::string_view word : split_at_white_space(edited)) {
    const std::string normalized = normalized_word(word);
    if (normalized.empty()) continue;
    ++words;
    if (!spoken.contains(normalized)) ++novel;
  }
  return words == 0 ? 0.0f : static_cast<float>(novel) / static_cast<float>(words);
}

// The first protected token of `raw`, in text order, that occurs nowhere in `edited`. Number-heavy
// dictations have thousands of tokens, so no token is searched for through the whole rewrite: one
// kept as a word of its own (perhaps with punctuation around it, "(555-1234).") is found in a set
// of the rewrite's words; the others are looked up in an index of the rewrite, made only for them.
std::optional<std::string> missing_protected_token(std::string_view raw, std::string_view edited) {
  std::vector<std::string> tokens = protected_tokens(raw);
  if (tokens.empty()) return std::nullopt;
  std::unordered_set<std::string_view> words;
  for (std::string_view word : split_at_white_space(edited)) {
    words.insert(word);
    words.insert(trim_bytes(word, is_trimmed_from_token));
  }
  std::optional<SubstringIndex> index;
  for (std::string& token : tokens) {
    if (words.contains(token)) continue;
    if (!index) index.emplace(edited);
    if (!index->contains(token)) return std::move(token);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> protected_tokens(std::string_view raw) {
  const std::vector<std::string_view> tokens = split_at_white_space(raw);
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string_view token = trim_bytes(tokens[i], is_trimmed_from_token);
    if (token.empty() || !is_protected(token)) continue;
    const std::size_t reach_end = std::min(tokens.size(), i + 1 + correction_reach);
    const bool taken_back =
        std::any_of(tokens.begin() + i + 1, tokens.begin() + reach_end, is_correction_word);
    if (!taken_back) kept.emplace_back(token);
  }
  return kept;
}

CleanupGateVerdict gate_model_edit(std::string_view raw, std::string_view edited, CleanupLevel level) {
  if (level == CleanupLevel::None) return cleanup_gate::Accept{};
  const GateLimits limits = gate_limits(level);

  if (const std::optional<std::string_view> phrase = preamble_phrase(raw, edited)) {
    return cleanup_gate::Preamble{std::string(*phrase)};
  }

  if (std::optional<std::string> token = missing_protected_token(raw, edited)) {
    return cleanup_gate::ProtectedTokenMissing{std::move(*token)};
  }

  // Single precision throughout, so that a ratio that lands on its limit compares as equal and passes.
  const float raw_length = static_cast<float>(std::max<std::size_t>(count_scalar_values(raw), 1));
  const float edited_length = static_cast<float>(count_scalar_values(edited));
  const float shrink = (raw_length - edited_length) / raw_length;
  if (shrink > limits.shrink) return cleanup_gate::Shrink{shrink};

  const float longest_allowed = raw_length * growth_factor;
  if (edited_length > longest_allowed) return cleanup_gate::Growth{};

  if (const float novel = novel_word_ratio(raw, edited); novel > limits.novel_words) {
    return cleanup_gate::NovelWords{novel, limits.novel_words};
  }
  return cleanup_gate::Accept{};
}

}  // namespace nuvra
