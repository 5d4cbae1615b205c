#pragma once

#include <algorithm>
#include <string_view>

namespace nuvra {

// Letter case of ASCII only: bytes outside A-Z are left as they are, so "É" and "é" stay different.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal byte length, and each pair of bytes identical or the same ASCII letter in the other case.
// Nothing is trimmed. The comparison for erasing a store entry by name and for fixed ASCII words.
constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace nuvra
