#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/grammar/voice_command.h"
#include "core/local_model/chat_message.h"
#include "core/local_model/cleanup_prompt.h"

namespace nuvra {

// The chat messages of a transform request to the local model (a bullet list, a shorter text,
// action items, an e-mail body, a reply to an e-mail, a translation): a system prompt by kind and
// interface language, one example exchange for the list and translation kinds, and the text in the
// same user wrapper as a clean-up request, inserted unchanged. No context block and no clean-up
// level enter a transform.

std::string_view transform_system_prompt(TransformKind kind, bool spanish);

// The example exchange of Bullets, Actions, TranslateEs and TranslateEn; none for the other kinds.
std::optional<PromptExample> transform_example(TransformKind kind, bool spanish);

// The system prompt, the example exchange as a user and an assistant message when the kind has one,
// and the wrapped text: four messages or two.
std::vector<ChatMessage> build_transform_messages(TransformKind kind, std::string_view text, bool spanish);

}  // namespace nuvra
