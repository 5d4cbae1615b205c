#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/template_store.h"

namespace nuvra {

// Templates mark each place to fill as "{{" name "}}". A placeholder runs from a "{{" to the first "}}"
// after it, so "{{{a}}" names "{a" and in "{{a {{b}} c}}" the name is "a {{b"; there is no way to write
// literal braces. Names are compared byte for byte once leading and trailing Unicode White_Space is
// trimmed: '{{ Name }}' is "Name", and "Name" and "name" are two variables.

// U+E000, written by the DOCX scan at the start of every paragraph so that a placeholder never runs from
// one paragraph into the next in the gathered text of a document.
inline constexpr std::string_view paragraph_separator = "\xEE\x80\x80";

struct PlaceholderSpan {
  std::size_t start = 0;   // offset of its "{{"
  std::size_t end = 0;     // just past its "}}"
  std::string_view inner;  // the text between the braces, untrimmed
};

// The first placeholder that begins at or after `from`, or none when there is no "{{" there or no "}}"
// after it (the "{{" and all that follows are then plain text).
std::optional<PlaceholderSpan> find_placeholder(std::string_view text, std::size_t from);

// The trimmed name of a placeholder's inner text.
std::string_view placeholder_name(std::string_view inner);

// The distinct non-empty names of a text in order of first appearance. A placeholder whose braces hold a
// paragraph separator is passed over.
std::vector<std::string> collect_placeholder_names(std::string_view text);

// The text with every placeholder whose name is in `values` replaced by its value, inserted as it is:
// not escaped and not scanned again. Any other placeholder stays exactly as written.
std::string substitute_placeholders(std::string_view text, const TemplateValues& values);

}  // namespace nuvra
