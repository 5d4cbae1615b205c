#pragma once

#include <cstdio>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// One reply line: {"text":"..."} on success, {"text":"","error":"..."} on failure, no blanks
// between tokens, ending in a single line feed. Strings use the JSON escapes for the quote, the
// backslash and U+0000 to U+001F only (\b \t \n \f \r or \u00xx in lower-case hex); everything else,
// non-ASCII included, is written as its UTF-8 bytes.
std::string format_reply(std::string_view text, const std::optional<std::string>& error);

// Writes the line and flushes it, so the client gets each reply the moment it is complete. The
// error describes a failed write or flush.
[[nodiscard]] std::expected<void, std::string> write_reply(std::FILE* output, std::string_view text,
                                                           const std::optional<std::string>& error);

}  // namespace nuvra
