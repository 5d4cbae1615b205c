#include "core/grammar/command_phrases.h"

#include <utility>

#include "core/text/white_space_text.h"

namespace nuvra {

// Split like an utterance, so a doubled or stray space in a row cannot make an empty phrase word,
// which would match a word of punctuation only.
CommandPhrase::CommandPhrase(std::string_view phrase, VoiceCommand command)
    : words(split_at_white_space(phrase)), command(std::move(command)) {}

}  // namespace nuvra
