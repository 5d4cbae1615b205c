#pragma once

#include <llama.h>

#include <expected>
#include <string>
#include <vector>

#include "worker/chat_prompt.h"

namespace nuvra {

// The tokens of a prompt text: its template markers are read as the model's special tokens (when
// its vocabulary has them), everything else as plain text, so control-token text inside a role or
// a content stays text. `add_special` lets the vocabulary add its automatic tokens around the
// whole text. For a text whose roles and contents hold no control-token text this gives exactly
// what tokenizing the whole text with special tokens parsed gives. The error is the reply text: a
// text holding U+0000 (which the library's C strings cannot carry) or more than 32-bit counts.
[[nodiscard]] std::expected<std::vector<llama_token>, std::string> tokenize_prompt_text(
    const llama_vocab* vocabulary, const PromptText& prompt, bool add_special);

// The reply text for counts that do not fit the library's 32-bit integers.
inline constexpr const char* out_of_range_message = "out of range integral type conversion attempted";

}  // namespace nuvra
