#pragma once

#include <ostream>

#include "core/grammar/voice_command.h"

namespace nuvra {

// Failure messages show the whole command, texts included.
inline void PrintTo(const ParsedVoiceCommand& parsed, std::ostream* out) {
  *out << parsed_voice_command_debug_text(parsed, PayloadTexts::Full);
}

inline void PrintTo(const VoiceCommand& command, std::ostream* out) {
  *out << voice_command_debug_text(command, PayloadTexts::Full);
}

}  // namespace nuvra
