#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// Free text made fit for a diagnostic report: panic messages and the error texts that cloud
// providers log. Word by word (words are separated by Unicode white space and joined again with
// single spaces), the first rule that applies wins:
//   - the word after one that reads "bearer" (any case, ignoring surrounding punctuation): "<key>";
//   - a word holding an OpenAI ("sk-") or Google ("AIza") key prefix followed by at least 8 key
//     characters (A-Z a-z 0-9 _ -): "<key>";
//   - a user's path: beginning "/Users/" or "/home/" (and longer than 6 bytes, or exactly "/home/"),
//     a drive-letter user folder such as "C:\Users\..." (either slash, any case), or the current
//     home folder or a path below it: "<path>";
//   - a word holding both '@' and '.': "<email>";
//   - a word beginning "http://" or "https://": "<url>".
// The result is at most 200 bytes and ends on a whole character.
inline constexpr std::size_t max_redacted_bytes = 200;
std::string redact_for_report(std::string_view text);

// The same with the home folder given instead of read from $HOME; an empty home, or the root
// folder, redacts no home prefix.
std::string redact_for_report(std::string_view text, std::string_view home_folder);

}  // namespace nuvra
