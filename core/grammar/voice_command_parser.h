#pragma once

#include <optional>
#include <string_view>

#include "core/grammar/voice_command.h"

namespace nuvra {

// Whether a transcript or a typed command line is a voice command, and which: the wake word
// "kovi" (or a misheard form of it) with a command phrase ending the utterance ("... kovi enter")
// or beginning it ("kovi new task ..."), or one of a few forms that stand alone. `spanish` is the
// interface language and picks the phrase tables. Absence means ordinary dictation. A pure
// function, safe on any thread; any UTF-8, well-formed or not, is accepted.
std::optional<ParsedVoiceCommand> parse_voice_command(std::string_view text, bool spanish);

}  // namespace nuvra
