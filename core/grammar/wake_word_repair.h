#pragma once

#include "core/grammar/utterance_words.h"

namespace nuvra {

// Rewrites the ways speech recognition mishears the wake word into the match word "kovi", in
// place, in a fixed order of passes: known misheard single words, the wake word with one stray
// letter, split forms ("ke ve", "ko vi"), forms recognised only at the start of an utterance, and
// the language's own forms (`spanish` picks them). English "cov vee" at the start becomes the
// alias "covey". It then joins "que tal" / "whats up" / "whats app" after the wake word into
// "whatsapp" and drops a "y" right after it (in both languages). Merging keeps the first raw word of a group;
// rewriting a match word leaves its raw word alone.
void repair_wake_word(UtteranceWords& words, bool spanish);

}  // namespace nuvra
