/*
 * Trims and splits by walking a text front to back, one char_at step at a time, and cutting slices
 * where white space begins or ends. Each loop moves on by the size of the character it read, so
 * cuts fall on character boundaries and ill-formed bytes stay in the slices. The slices share the
 * input's storage and must not outlive it.
 */
#include "core/text/white_space_text.h"

#include "core/text/unicode_properties.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// One character of the text at `offset`: its size in bytes and whether it is white space. ASCII is
// answered without decoding, since nearly every text these rules see is mostly ASCII.
struct CharClass {
  std::size_t size;
  bool white;
};

// The offset must be below the text's size and at the start of a character.
CharClass char_at(std::string_view text, std::size_t offset) {
  const auto byte = static_cast<unsigned char>(text[offset]);
  if (byte < 0x80) return {1, byte == ' ' || (byte >= '\t' && byte <= '\r')};
  const Utf8Chars::Iterator c(text, offset);
  return {c->size, is_white_space(c->code_point)};
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  return trim_trailing_white_space(trim_leading_white_space(text));
}

std::string_view trim_leading_white_space(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const CharClass c = char_at(text, offset);
    if (!c.white) return text.substr(offset);
    offset += c.size;
  }
  return text.substr(text.size());
}

// Runs forward because the decoder has no step back; for "a b " the end moves to 1, then to 3.
std::string_view trim_trailing_white_space(std::string_view text) {
  std::size_t end = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const CharClass c = char_at(text, offset);
    offset += c.size;
    if (!c.white) end = offset;
  }
  return text.substr(0, end);
}

std::size_t find_white_space(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const CharClass c = char_at(text, offset);
    if (c.white) return offset;
    offset += c.size;
  }
  return text.size();
}

std::vector<std::string_view> split_at_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const CharClass c = char_at(text, offset);
    if (c.white) {
      // A second white-space character in a row finds offset == start, so "a  b" gives just "a"
      // and "b".
      if (offset > start) pieces.push_back(text.substr(start, offset - start));
      start = offset + c.size;
    }
    offset += c.size;
  }
  if (text.size() > start) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace nuvra
