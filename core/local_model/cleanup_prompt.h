#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/local_model/chat_message.h"
#include "core/records/settings.h"

namespace nuvra {

// The chat messages of a clean-up request to the local model: a system prompt by language and
// clean-up level, eleven fixed example exchanges, and the dictated text in tags, after an optional
// window context. The dictated text is the marked text (layout_markers.h), so it may hold markers,
// which the prompt tells the model to keep. Texts are inserted as they are, without escaping: the
// edit gate (edit_gate.h) judges whatever comes back.

// What a clean-up prompt is built from besides the text itself.
struct CleanupRequest {
  std::optional<std::string> app_name;     // the application the dictation is for
  std::optional<std::string> window_text;  // text of its window, as context; the engine passes none
  bool spanish = false;                    // Spanish prompt and examples
  CleanupLevel level = CleanupLevel::Light;
};

// One example exchange: the spoken text goes to the model in the user wrapper, the answer as the
// assistant's reply.
struct PromptExample {
  std::string_view spoken;
  std::string_view answer;
};

// The base text of the language, then, for every level but none, an empty line and the level's
// sentence. No line feed at the end.
std::string cleanup_system_prompt(CleanupLevel level, bool spanish);

// The eleven example exchanges of the language, in the order they are sent.
std::span<const PromptExample> cleanup_few_shot(bool spanish);

// "<USER_MESSAGE>\n" + text + "\n</USER_MESSAGE>", the text unchanged.
std::string wrap_user_message(std::string_view text);

// The last user message: the window context when the window text is usable (more than two words,
// not ending in "..."), preceded by the application heading when there is an application name;
// then the wrapped text.
std::string cleanup_context_block(std::string_view text, const CleanupRequest& request);

// 24 messages: the system prompt, the eleven example exchanges as user and assistant messages, and
// the context block as the last user message.
std::vector<ChatMessage> build_cleanup_messages(std::string_view text, const CleanupRequest& request);

}  // namespace nuvra
