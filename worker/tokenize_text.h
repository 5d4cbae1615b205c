#pragma once

#include <llama.h>

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// The tokens of a prompt text, special-token markers parsed; `add_special` lets the vocabulary add
// its automatic leading token. The error is the reply text: a text holding U+0000 (which the
// library's C strings cannot carry) or more than 32-bit counts.
[[nodiscard]] std::expected<std::vector<llama_token>, std::string> tokenize_text(
    const llama_vocab* vocabulary, std::string_view text, bool add_special);

// The reply text for counts that do not fit the library's 32-bit integers.
inline constexpr const char* out_of_range_message = "out of range integral type conversion attempted";

}  // namespace nuvra
