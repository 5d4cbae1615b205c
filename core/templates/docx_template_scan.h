#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/crypto/bytes.h"

namespace nuvra {

enum class TemplateScanError : std::uint8_t {
  // Not UTF-8 text, not a ZIP package, no "word/document.xml", or a part that cannot be read (a package
  // that inflates past the reader's limits included).
  Unparseable,
};

// The variables of a stored template, in order of first appearance: for a text template (`is_text`) those
// of its UTF-8 text, for a DOCX those of its headers by number, then its body, then its footers by number.
[[nodiscard]] std::expected<std::vector<std::string>, TemplateScanError> template_from_text(ByteView bytes,
                                                                                            bool is_text);

// The text of one DOCX part as the placeholders see it: the character data of its text elements with
// references resolved, a space for each line break, carriage return or tab element, and the paragraph
// separator at the start of every paragraph. Malformed XML ends the text where the fault begins.
std::string gather_template_part_text(std::string_view xml);

}  // namespace nuvra
