#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// The word with its first character replaced by that character's full upper-case mapping, which may
// be longer than the character ("ß" becomes "SS", "ó" becomes "Ó"), language-neutral; every later
// byte stays as it was. An empty word, or one whose first bytes are no well-formed character, comes
// back unchanged. For echoing a spoken word as a label: "Cleanup: Óptima".
std::string capitalize_first(std::string_view word);

}  // namespace nuvra
