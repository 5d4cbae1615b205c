#include "worker/tokenize_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace nuvra {

std::expected<std::vector<llama_token>, std::string> tokenize_text(const llama_vocab* vocabulary,
                                                                   std::string_view text, bool add_special) {
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    return std::unexpected(fmt::format("nul byte found in provided data at position: {}", nul));
  }
  constexpr std::size_t int32_max = std::numeric_limits<std::int32_t>::max();
  if (text.size() > int32_max) return std::unexpected(out_of_range_message);
  const auto length = static_cast<std::int32_t>(text.size());

  // A first guess of the count; the library says how many it needs when the guess is short.
  std::vector<llama_token> tokens(
      std::min<std::size_t>(int32_max, std::max<std::size_t>(8, text.size() / 2 + 1)));
  auto count = llama_tokenize(vocabulary, text.data(), length, tokens.data(),
                              static_cast<std::int32_t>(tokens.size()), add_special, true);
  if (count < 0 && count != std::numeric_limits<std::int32_t>::min()) {
    tokens.resize(static_cast<std::size_t>(-static_cast<std::int64_t>(count)));
    count = llama_tokenize(vocabulary, text.data(), length, tokens.data(),
                           static_cast<std::int32_t>(tokens.size()), add_special, true);
  }
  if (count < 0) return std::unexpected(out_of_range_message);
  tokens.resize(static_cast<std::size_t>(count));
  return tokens;
}

}  // namespace nuvra
