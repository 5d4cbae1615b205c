/*
 * Splits a command's phrase into words at each single space.
 */
#include "command_phrases.h"

#include <utility>

namespace nuvra {

CommandPhrase::CommandPhrase(std::string_view phrase, VoiceCommand command) : command(std::move(command)) {
  std::size_t start = 0;
  // The <= lets a pass run at the very end: "a " gives "a" and "", and an empty phrase gives one
  // empty word.
  while (start <= phrase.size()) {
    const std::size_t space = phrase.find(' ', start);
    const std::size_t end = space == std::string_view::npos ? phrase.size() : space;
    words.push_back(phrase.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace nuvra
