/*
 * Recognises the template parts of a DOCX package by entry name alone and gives them a sort key.
 * The filter and the order both rely on numbered_part_digits, so they agree on which names are
 * headers and footers.
 */
#include "core/templates/docx_template_parts.h"

#include <limits>
#include <optional>

namespace nuvra {
namespace {

// The digits of "word/<kind><digits>.xml", or none when the name is not of that shape.
std::optional<std::string_view> numbered_part_digits(std::string_view name, std::string_view kind) {
  constexpr std::string_view folder = "word/";
  constexpr std::string_view extension = ".xml";
  if (!name.starts_with(folder)) return std::nullopt;
  name.remove_prefix(folder.size());
  if (!name.starts_with(kind) || !name.ends_with(extension)) return std::nullopt;
  if (name.size() < kind.size() + extension.size()) return std::nullopt;
  // For "word/header12.xml" the folder is already gone, leaving 12 bytes; less 6 for the kind and
  // 4 for the extension, 2 remain for "12".
  const std::string_view digits = name.substr(kind.size(), name.size() - kind.size() - extension.size());
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return digits;
}

std::uint32_t part_number(std::string_view digits) {
  std::uint64_t number = 0;
  for (const char c : digits) {
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so the number fits 32 bits before the next multiplication and the
    // 64-bit sum cannot overflow, however many digits there are. 4294967296 gives 0.
    if (number > std::numeric_limits<std::uint32_t>::max()) return 0;
  }
  return static_cast<std::uint32_t>(number);
}

}  // namespace

bool docx_zip_entry_filter(std::string_view entry_name) {
  return entry_name == docx_body_part || numbered_part_digits(entry_name, "header") ||
         numbered_part_digits(entry_name, "footer");
}

TemplatePartOrder template_part_order(std::string_view entry_name) {
  if (entry_name == docx_body_part) return {1, 0};
  if (const auto digits = numbered_part_digits(entry_name, "header")) return {0, part_number(*digits)};
  if (const auto digits = numbered_part_digits(entry_name, "footer")) return {2, part_number(*digits)};
  return {3, 0};
}

}  // namespace nuvra
