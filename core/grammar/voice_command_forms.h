#pragma once

#include <optional>
#include <span>

#include "core/grammar/command_phrases.h"
#include "core/grammar/utterance_words.h"
#include "core/grammar/voice_command.h"

namespace nuvra {

// The forms of the command grammar, one function each, in the order parse_voice_command tries
// them. Each reads the words of one utterance after wake-word repair and gives its command, or
// nothing when the form does not apply; none of them fails or reads past the words it has. n below
// is the number of words; `spanish` picks the language's word lists.

// "kovi cloud <instruction>" (and the misheard "crowd", "nube", ...; both languages): everything
// after the second word is the instruction, later command phrases included.
std::optional<ParsedVoiceCommand> match_cloud_instruction(const UtteranceWords& words);

// The utterance ends with a row's words; the words before them are the argument.
std::optional<ParsedVoiceCommand> match_trailing_phrase(const UtteranceWords& words,
                                                        std::span<const CommandPhrase> rows);

// The utterance begins with a row's words and goes on; the rest is the argument, except that a
// tag phrase ("kovi tag <name>") ending the rest becomes the tag.
std::optional<ParsedVoiceCommand> match_prefix_phrase(const UtteranceWords& words,
                                                      std::span<const CommandPhrase> rows, bool spanish);

// "kovi email" / "kovi whatsapp" with nothing after them (Spanish also the split "kovi co reo").
std::optional<ParsedVoiceCommand> match_bare_message(const UtteranceWords& words, bool spanish);

// "kovi reply": a transform of the selection into an e-mail.
std::optional<ParsedVoiceCommand> match_reply_phrase(const UtteranceWords& words, bool spanish);

// A search-drive prefix phrase with nothing after it.
std::optional<ParsedVoiceCommand> match_bare_drive_search(const UtteranceWords& words, bool spanish);

// "... kovi open tag <name>": the history under that tag.
std::optional<ParsedVoiceCommand> match_open_tag(const UtteranceWords& words, bool spanish);

// "... kovi open history <word>": the history searched for that word.
std::optional<ParsedVoiceCommand> match_open_history_phrase(const UtteranceWords& words, bool spanish);

// "... kovi open <name of up to four words>": open an application. Only the rightmost
// "kovi open" followed by a word is considered.
std::optional<ParsedVoiceCommand> match_open_app(const UtteranceWords& words, bool spanish);

// "... kovi transcription <word>", "... kovi cleanup <word>": a settings word for the speech
// model or the clean-up level.
std::optional<ParsedVoiceCommand> match_trailing_directive(const UtteranceWords& words, bool spanish);

// "... kovi clip [tag]": keep the selection as a clip.
std::optional<ParsedVoiceCommand> match_clip_phrase(const UtteranceWords& words, bool spanish);

// English utterances that begin with the wake-word alias "covey".
std::optional<ParsedVoiceCommand> match_alias_commands(const UtteranceWords& words);

// Spanish utterances that begin with the wake word cut short to "ko".
std::optional<ParsedVoiceCommand> match_truncated_wake_word(const UtteranceWords& words);

// "... kovi tag <name>": tag the dictated text. The last form tried.
std::optional<ParsedVoiceCommand> match_tag(const UtteranceWords& words, bool spanish);

}  // namespace nuvra
