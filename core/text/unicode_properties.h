#pragma once

namespace nuvra {

// The character classes every text rule shares. Both answer false for values that are not
// Unicode scalar values. Property data is that of the linked ICU (ICU 72: Unicode 15.0).

// An ASCII letter or digit, or any character with the property Alphabetic or of the general
// category Nd, Nl or No. So "ñ", "ß", "中", "٣", "Ⅻ", "½" and "²" count; combining marks count
// only where Unicode makes them Alphabetic (U+0345, most Indic vowel signs), so U+0301 does not.
bool is_alphanumeric(char32_t c);

// The Unicode White_Space property: the ASCII blanks and line breaks, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. Not U+200B, U+FEFF or U+180E,
// and not the ASCII separators U+001C..U+001F that C's isspace accepts.
bool is_white_space(char32_t c);

}  // namespace nuvra
