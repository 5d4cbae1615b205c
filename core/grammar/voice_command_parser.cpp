#include "core/grammar/voice_command_parser.h"

#include "core/grammar/command_phrases.h"
#include "core/grammar/utterance_words.h"
#include "core/grammar/voice_command_forms.h"
#include "core/grammar/wake_word_repair.h"

namespace nuvra {

// The order of the forms settles every overlap: the cloud form swallows all that follows it, a
// trailing phrase beats a prefix phrase ("kovi copy that kovi enter" presses Enter), and a bare
// tag phrase is tried last, after every form that could end with one.
std::optional<ParsedVoiceCommand> parse_voice_command(std::string_view text, bool spanish) {
  UtteranceWords words = utterance_words(text);
  repair_wake_word(words, spanish);

  if (auto parsed = match_cloud_instruction(words)) return parsed;
  if (auto parsed =
          match_trailing_phrase(words, spanish ? spanish_trailing_phrases() : english_trailing_phrases())) {
    return parsed;
  }
  if (auto parsed = match_prefix_phrase(words, spanish ? spanish_prefix_phrases() : english_prefix_phrases(),
                                        spanish)) {
    return parsed;
  }
  if (auto parsed = match_bare_message(words, spanish)) return parsed;
  if (auto parsed = match_reply_phrase(words, spanish)) return parsed;
  if (auto parsed = match_bare_drive_search(words, spanish)) return parsed;
  if (auto parsed = match_open_tag(words, spanish)) return parsed;
  if (auto parsed = match_open_history_phrase(words, spanish)) return parsed;
  if (auto parsed = match_open_app(words, spanish)) return parsed;
  if (auto parsed = match_trailing_directive(words, spanish)) return parsed;
  if (auto parsed = match_clip_phrase(words, spanish)) return parsed;
  if (!spanish) {
    if (auto parsed = match_alias_commands(words)) return parsed;
  } else {
    if (auto parsed = match_truncated_wake_word(words)) return parsed;
  }
  return match_tag(words, spanish);
}

}  // namespace nuvra
