#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// Lower-casing in the two forms the text rules use. Both are language-neutral (ICU's root
// locale): the user's system locale never turns "I" into a dotless "ı".

// Full lower-casing of a whole text, Unicode's default toLowercase: every character takes its full
// mapping, which may be longer than the character ("İ" U+0130 becomes "i" and U+0307, "ẞ" becomes
// "ß"), and a capital sigma takes its one context rule: "ς" where it ends a word (a cased letter
// before it, none after it, looking past case-ignorable characters such as apostrophes and
// combining marks), "σ" elsewhere. So "ΟΔΟΣ" becomes "οδος". Used wherever a rule lower-cases a
// word or a text; the result may differ from the input in length. Ill-formed UTF-8 comes out as
// U+FFFD.
std::string lower_case(std::string_view text);

// Lower-casing one character on its own: the first character of its full mapping, without any
// context ("İ" gives "i", "Σ" always "σ"). For rules that walk a text character by character and
// compare positions, where one character must stay one character. Values that are not scalar
// values come back unchanged.
char32_t lower_case_char(char32_t c);

}  // namespace nuvra
