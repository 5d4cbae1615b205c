/*
 * Trims and splits UTF-8 text at white space, walking it by decoded character so that a cut falls
 * between characters. The results are views into the caller's text, which must outlive them.
 */
#include "white_space_text.h"

#include "unicode_properties.h"
#include "utf8.h"

namespace nuvra {

std::string_view trim_white_space(std::string_view text) {
  return trim_trailing_white_space(trim_leading_white_space(text));
}

std::string_view trim_leading_white_space(std::string_view text) {
  for (const Utf8Char& c : Utf8Chars(text)) {
    if (!is_white_space(c.code_point)) return text.substr(c.offset);
  }
  return text.substr(text.size());
}

std::string_view trim_trailing_white_space(std::string_view text) {
  // The end of the last character that is not white space: " a b " gives 4, so inner spaces stay,
  // and all-white text gives 0.
  std::size_t end = 0;
  for (const Utf8Char& c : Utf8Chars(text)) {
    if (!is_white_space(c.code_point)) end = c.offset + c.size;
  }
  return text.substr(0, end);
}

std::vector<std::string_view> split_at_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (const Utf8Char& c : Utf8Chars(text)) {
    if (!is_white_space(c.code_point)) continue;
    // Leading or repeated white space leaves nothing between the offsets and adds no empty piece.
    if (c.offset > start) pieces.push_back(text.substr(start, c.offset - start));
    start = c.offset + c.size;
  }
  if (text.size() > start) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace nuvra
