#include "worker/tokenize_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace nuvra {

namespace {

using Tokens = std::vector<llama_token>;

constexpr std::size_t int32_max = std::numeric_limits<std::int32_t>::max();

// One call of the library's tokenizer, appending to `out`. The library splits a text at special
// tokens and tokenizes the pieces between them one by one, each as if it opened a text; the prompt
// is tokenized in the same pieces, so its tokens for ordinary text do not change.
[[nodiscard]] bool append_tokens(const llama_vocab* vocabulary, std::string_view text, bool add_special,
                                 bool parse_special, Tokens& out) {
  if (text.empty() && !add_special) return true;
  const auto length = static_cast<std::int32_t>(text.size());  // the caller checked the whole text
  // A first guess of the count; the library says how many it needs when the guess is short.
  Tokens tokens(std::min<std::size_t>(int32_max, std::max<std::size_t>(8, text.size() / 2 + 1)));
  auto count = llama_tokenize(vocabulary, text.data(), length, tokens.data(),
                              static_cast<std::int32_t>(tokens.size()), add_special, parse_special);
  if (count < 0 && count != std::numeric_limits<std::int32_t>::min()) {
    tokens.resize(static_cast<std::size_t>(-static_cast<std::int64_t>(count)));
    count = llama_tokenize(vocabulary, text.data(), length, tokens.data(),
                           static_cast<std::int32_t>(tokens.size()), add_special, parse_special);
  }
  if (count < 0) return false;
  out.insert(out.end(), tokens.begin(), tokens.begin() + count);
  return true;
}

// The tokens a marker stands for when the vocabulary knows it as a control token (reading special
// tokens then changes its tokens), none otherwise. A marker the vocabulary does not know is text like
// any other and is tokenized with the text around it.
class MarkerTokens {
 public:
  explicit MarkerTokens(const llama_vocab* vocabulary) : vocabulary_(vocabulary) {}

  [[nodiscard]] std::expected<std::optional<Tokens>, std::string> of(std::string_view marker) {
    for (const auto& [text, tokens] : known_) {
      if (text == marker) return tokens;
    }
    Tokens special, plain;
    if (!append_tokens(vocabulary_, marker, false, true, special) ||
        !append_tokens(vocabulary_, marker, false, false, plain)) {
      return std::unexpected(out_of_range_message);
    }
    std::optional<Tokens> tokens;
    if (special != plain) tokens = std::move(special);
    known_.emplace_back(marker, tokens);
    return tokens;
  }

 private:
  const llama_vocab* vocabulary_;
  std::vector<std::pair<std::string_view, std::optional<Tokens>>> known_;  // the markers seen so far
};

// The automatic tokens `add_special` puts before and after a text: the leading token when the
// vocabulary adds one, and whatever else it adds to an empty text, which comes at the end.
[[nodiscard]] std::expected<std::pair<Tokens, Tokens>, std::string> automatic_tokens(
    const llama_vocab* vocabulary) {
  Tokens added;
  if (!append_tokens(vocabulary, "", true, false, added)) return std::unexpected(out_of_range_message);
  const bool leads =
      llama_vocab_get_add_bos(vocabulary) && !added.empty() && added.front() == llama_vocab_bos(vocabulary);
  const auto split = added.begin() + (leads ? 1 : 0);
  return std::pair{Tokens(added.begin(), split), Tokens(split, added.end())};
}

}  // namespace

std::expected<std::vector<llama_token>, std::string> tokenize_prompt_text(const llama_vocab* vocabulary,
                                                                          const PromptText& prompt,
                                                                          bool add_special) {
  const std::string_view text = prompt.text;
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    return std::unexpected(fmt::format("nul byte found in provided data at position: {}", nul));
  }
  if (text.size() > int32_max) return std::unexpected(out_of_range_message);

  Tokens tokens;
  Tokens trailing;
  if (add_special) {
    auto added = automatic_tokens(vocabulary);
    if (!added) return std::unexpected(added.error());
    tokens = std::move(added->first);
    trailing = std::move(added->second);
  }
  // Plain text runs from `plain_start` up to the next marker the vocabulary reads as special.
  MarkerTokens markers(vocabulary);
  std::size_t plain_start = 0;
  for (const auto& [offset, length] : prompt.markers) {
    const auto special = markers.of(text.substr(offset, length));
    if (!special) return std::unexpected(special.error());
    if (!*special) continue;
    if (!append_tokens(vocabulary, text.substr(plain_start, offset - plain_start), false, false, tokens))
      return std::unexpected(out_of_range_message);
    tokens.insert(tokens.end(), (*special)->begin(), (*special)->end());
    plain_start = offset + length;
  }
  if (!append_tokens(vocabulary, text.substr(plain_start), false, false, tokens))
    return std::unexpected(out_of_range_message);
  tokens.insert(tokens.end(), trailing.begin(), trailing.end());
  return tokens;
}

}  // namespace nuvra
