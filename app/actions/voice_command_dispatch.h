#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/actions/voice_action_services.h"
#include "core/grammar/voice_command.h"

namespace nuvra {

// Carrying out a recognised command once its utterance is transcribed. The pipeline calls the two
// entry points in a fixed order: the inline step, only when the utterance left dictated text; then,
// when the inline step did not take the text, its own paste of it and a 100 ms pause; then the
// dispatch, for every recognised command. Both run on the thread of the dictation (or of a typed
// command), and two dictations may run them at the same time.

// The commands that consume the dictated text (`text`, not empty): copy it, add it as a task or
// reminder, make it an e-mail or WhatsApp message, search for it, show the document or fill the
// template it names. Answers whether the command took the text; false leaves the pasting to the
// pipeline.
[[nodiscard]] bool execute_inline_voice_command(const VoiceActionServices& services,
                                                const VoiceCommand& command, std::string_view text);

// The commands that act without the dictated text or after it was pasted. `undo_with_text`: the
// command is Undo and came with text, which the pipeline dropped. `has_text`: the utterance left
// dictated text and it was not dropped. Answers the error of a failed paste-again, already shown on
// the bar, for the caller's log.
[[nodiscard]] std::optional<std::string> dispatch_voice_command(const VoiceActionServices& services,
                                                                const VoiceCommand& command,
                                                                bool undo_with_text, bool has_text);

}  // namespace nuvra
