#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/crypto/bytes.h"
#include "core/documents/template_store.h"

namespace nuvra {

enum class TemplateFillError : std::uint8_t {
  // Not UTF-8 text, not a ZIP package, no "word/document.xml", an entry that cannot be read (or inflates
  // past the reader's limits), a template part that is not well-formed XML, or a failed write.
  RewriteFailed,
};

// The filled file: for a text template (`is_text`) its UTF-8 text with the placeholders substituted, for
// a DOCX a new package whose body, headers and footers are rewritten by rewrite_template_part and whose
// other entries keep their content (every entry is recompressed, see ZipWriter). Nothing partial is
// answered.
[[nodiscard]] std::expected<Bytes, TemplateFillError> fill_docx_template(ByteView bytes, bool is_text,
                                                                         const TemplateValues& values);

// One template part with the placeholders of each paragraph replaced, even when the word processor has
// split one over several differently formatted runs: the value goes into the run where the placeholder
// begins, and the later runs lose their share of it. A value goes in without the characters no XML
// document may hold (without_non_xml_characters), so the part still opens. A placeholder interrupted by
// a break or tab, by markup inside a text element, or running from one paragraph into the next stays as
// written. Every event the rewrite does not change is written back with the bytes it was read with.
[[nodiscard]] std::expected<std::string, TemplateFillError> rewrite_template_part(
    std::string_view xml, const TemplateValues& values);

}  // namespace nuvra
