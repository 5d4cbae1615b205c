#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// Cuts trailing annotations such as "[Music]", "(laughs)" or "[BLANK_AUDIO]" off a transcript,
// one after the other, trimming the white space before each. Stops at a closing bracket without an
// opener, or where the last opener is followed by more than one closer ("a [b] c]" stays).
std::string strip_trailing_annotations(std::string_view text);

// The clean-up every transcript gets: trimmed, a sentence heard twice in a row dropped, trailing
// annotations stripped, and then at most one trailing filler phrase that the recogniser invents on
// silence ("thank you", "thanks for watching", "gracias por ver", "sí", ...) removed, provided some
// word comes before it. Phrases are compared on the last words with their outer punctuation removed
// and lower-cased. When a phrase goes, the words kept are joined with single spaces; otherwise the
// text comes back as the annotation stripping left it.
std::string filter_asr_hallucinations(std::string_view text);

}  // namespace nuvra
