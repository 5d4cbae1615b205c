/*
 * Builds the file name of one row's document and makes a list of such names distinct.
 * bulk_file_name fills the pattern first and cleans the result afterwards, so separators that come
 * from a row's values are replaced like those in the pattern. dedupe_file_names works on finished
 * names, so its number goes in front of an extension that is already there.
 */
#include "core/templates/bulk_file_names.h"

#include <array>
#include <set>

#include "core/templates/placeholder_scan.h"
#include "core/text/ascii_case.h"
#include "core/text/case_mapping.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

bool is_file_name_separator(char32_t c) {
  if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case U' ':
    case U'"':
    case U'*':
    case U'/':
    case U':':
    case U'<':
    case U'>':
    case U'?':
    case U'\\':
    case U'|': return true;
    default: return false;
  }
}

std::string collapse_separators(std::string_view text) {
  std::string cleaned;
  bool after_separator = false;
  for (const Utf8Char& c : Utf8Chars(text)) {
    if (is_file_name_separator(c.code_point)) {
      // The space is itself a separator, so one beside another separator is absorbed: in "a/ b"
      // the slash adds a space and the space after it adds nothing.
      if (!after_separator) cleaned += ' ';
      after_separator = true;
    } else {
      cleaned.append(text.substr(c.offset, c.size));
      after_separator = false;
    }
  }
  return cleaned;
}

// The longest start of the text of at most `limit` bytes that ends at a character's end.
std::string_view cut_at_character(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  for (const Utf8Char& c : Utf8Chars(text)) {
    // With a limit of 200, a three-byte character at offset 199 would end at 202, so the text is
    // cut to 199 bytes.
    if (c.offset + c.size > limit) break;
    end = c.offset + c.size;
  }
  return text.substr(0, end);
}

bool is_device_name(std::string_view name) {
  // Without a dot the whole name is the base. Trailing spaces are dropped next, so "con .docx" is
  // compared as "con".
  std::string_view base = name.substr(0, name.find('.'));
  while (base.ends_with(' ')) base.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> plain{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const std::string_view device : plain) {
    if (equals_ignoring_ascii_case(base, device)) return true;
  }
  if (base.size() != 4 || base[3] < '0' || base[3] > '9') return false;
  return equals_ignoring_ascii_case(base.substr(0, 3), "COM") ||
         equals_ignoring_ascii_case(base.substr(0, 3), "LPT");
}

bool ends_with_extension(std::string_view name, std::string_view extension) {
  // Keeps the unsigned subtraction below from wrapping and leaves at least one byte for the dot.
  if (name.size() <= extension.size()) return false;
  const std::size_t dot = name.size() - extension.size() - 1;
  return name[dot] == '.' && equals_ignoring_ascii_case(name.substr(dot + 1), extension);
}

std::string numbered(std::string_view name, std::size_t number) {
  const std::string suffix = " (" + std::to_string(number) + ")";
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(name) + suffix;
  return std::string(name.substr(0, dot)) + suffix + std::string(name.substr(dot));
}

}  // namespace

std::string bulk_file_name(std::string_view pattern, const BulkRow& row, std::string_view extension) {
  const std::string cleaned = collapse_separators(substitute_placeholders(pattern, row));
  std::string_view stem = trim_white_space(cleaned);
  if (stem.empty()) stem = "Untitled";
  // Trimmed again because the cut can fall right after a space inside the stem.
  std::string name(trim_white_space(cut_at_character(stem, bulk_file_stem_limit)));
  if (!ends_with_extension(name, extension)) name += "." + std::string(extension);
  if (is_device_name(name)) name.insert(0, "_");
  return name;
}

std::vector<std::string> dedupe_file_names(const std::vector<std::string>& names) {
  std::set<std::string, std::less<>> taken;
  std::vector<std::string> distinct;
  distinct.reserve(names.size());
  for (const std::string& name : names) {
    std::string candidate = name;
    // Each try numbers the original name, not the last candidate, so suffixes of one name do not
    // pile up. Numbered names count as taken too: "a.docx", "A.docx", "a (2).docx" give "a.docx",
    // "A (2).docx", "a (2) (2).docx".
    for (std::size_t number = 2; taken.contains(lower_case(candidate)); ++number)
      candidate = numbered(name, number);
    taken.insert(lower_case(candidate));
    distinct.push_back(std::move(candidate));
  }
  return distinct;
}

}  // namespace nuvra
