#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/grammar/voice_command.h"

namespace nuvra {

// One row of a phrase table: match words (lower-case, accent-folded, one to five) and the command
// a match gives. Rows are tried first to last and the first match wins, so where one phrase of a
// prefix table begins another, the longer one comes first.
struct CommandPhrase {
  // `words` is the phrase as written in the table, its match words separated by single spaces;
  // it must outlive the row (the tables use literals).
  CommandPhrase(std::string_view words, VoiceCommand command);

  std::vector<std::string_view> words;
  VoiceCommand command;
};

// Phrases that end an utterance ("... kovi enter"); the words before them are the argument.
std::span<const CommandPhrase> english_trailing_phrases();
std::span<const CommandPhrase> spanish_trailing_phrases();

// Phrases that begin an utterance ("kovi new task ..."); the words after them are the argument.
std::span<const CommandPhrase> english_prefix_phrases();
std::span<const CommandPhrase> spanish_prefix_phrases();

// English only, compared with the words after the wake-word alias "covey": whole forms ("covey
// tasks", nothing after) and prefix phrases ("covey new task ...").
std::span<const CommandPhrase> alias_whole_phrases();
std::span<const CommandPhrase> alias_prefix_phrases();

}  // namespace nuvra
