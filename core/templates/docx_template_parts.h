#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace nuvra {

// The parts of a DOCX package whose placeholders are listed and filled: "word/document.xml",
// "word/header<digits>.xml" and "word/footer<digits>.xml", compared byte for byte. Footnotes, endnotes,
// comments and every other part are carried over untouched.

inline constexpr std::string_view docx_body_part = "word/document.xml";

bool docx_zip_entry_filter(std::string_view entry_name);

// Sort key of a template part: headers (kind 0) by number, then the body (kind 1, number 0), then
// footers (kind 2) by number; any other name is kind 3, number 0. A number too large for 32 bits reads
// as 0.
struct TemplatePartOrder {
  std::uint8_t kind = 3;
  std::uint32_t number = 0;

  friend auto operator<=>(const TemplatePartOrder&, const TemplatePartOrder&) = default;
};

TemplatePartOrder template_part_order(std::string_view entry_name);

}  // namespace nuvra
