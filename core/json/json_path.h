#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nuvra {

// Paths name a place inside a JSON value the way a developer would write it: "items[3].due_ts".
// A key that is not a plain name (letters, digits, underscores) is written quoted in brackets, so
// every path reads back unambiguously: `actions_by_month["2024-05"]`, `last_values["first name"]`.
void append_json_path_key(std::string& path, std::string_view key);
void append_json_path_index(std::string& path, std::size_t index);

// A key or short text quoted as a JSON string for a message, cut after max_bytes at a character
// boundary (the cut marked "..."); ill-formed UTF-8 shows as U+FFFD.
std::string quote_json_text(std::string_view text, std::size_t max_bytes = 64);

}  // namespace nuvra
