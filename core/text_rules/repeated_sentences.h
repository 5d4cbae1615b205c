#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// Speech recognition can hear the same sentence twice in a row, above all where overlapping
// windows of audio are decoded one after the other. Splits the text into sentences, each ending
// after an ASCII '.', '!' or '?' (what follows the last mark is the last sentence), and drops a
// sentence of four or more words (runs of Unicode white space separate words) whose trimmed text
// equals, byte for byte, the trimmed text of the sentence kept just before it. Everything else,
// white space included, comes back exactly as it was. Never fails.
std::string drop_repeated_sentences(std::string_view text);

}  // namespace nuvra
