#include "core/text/utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nuvra {

void Utf8Chars::Iterator::load(std::size_t offset) {
  if (offset >= text_.size()) {
    current_ = {0, text_.size(), 0};
    return;
  }
  // ICU's decoder substitutes maximal subparts of ill-formed sequences (ICU 60 and later).
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
  std::size_t next = offset;
  UChar32 code_point = 0;
  U8_NEXT_OR_FFFD(bytes, next, text_.size(), code_point);
  current_ = {static_cast<char32_t>(code_point), offset, next - offset};
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string code_points;
  code_points.reserve(text.size());
  for (const Utf8Char& c : Utf8Chars(text)) code_points.push_back(c.code_point);
  return code_points;
}

void append_utf8(std::string& out, char32_t code_point) {
  if (!is_unicode_scalar_value(code_point)) code_point = replacement_character;
  std::uint8_t bytes[U8_MAX_LENGTH];
  std::size_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, code_point);
  out.append(reinterpret_cast<const char*>(bytes), length);
}

std::string encode_utf8(std::u32string_view code_points) {
  std::string text;
  text.reserve(code_points.size());
  for (const char32_t code_point : code_points) append_utf8(text, code_point);
  return text;
}

namespace {

// An ill-formed sequence reads as U+FFFD, just as a U+FFFD written in the text does.
bool is_ill_formed(std::string_view text, const Utf8Char& c) {
  return c.code_point == replacement_character && text.substr(c.offset, c.size) != "\xEF\xBF\xBD";
}

constexpr std::uint64_t eight_high_bits = 0x8080808080808080;

std::uint64_t load_eight_bytes(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

bool is_well_formed_utf8(std::string_view text) {
  // The well-formed byte sequences of the Unicode standard (its table 3-7), checked byte by byte:
  // stored texts run to megabytes, and this is several times faster than decoding them.
  const auto* byte = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = byte + text.size();
  while (byte != end) {
    // Runs of ASCII, most of any text, eight bytes at a time.
    while (end - byte >= 8 && (load_eight_bytes(byte) & eight_high_bits) == 0) byte += 8;
    if (byte == end) break;
    const std::uint8_t lead = *byte;
    if (lead < 0x80) {
      ++byte;
      continue;
    }
    std::ptrdiff_t length = 0;
    std::uint8_t second_low = 0x80;
    std::uint8_t second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) second_low = 0xA0;   // overlong
      if (lead == 0xED) second_high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) second_low = 0x90;   // overlong
      if (lead == 0xF4) second_high = 0x8F;  // beyond U+10FFFF
    } else {
      return false;
    }
    if (end - byte < length || byte[1] < second_low || byte[1] > second_high) return false;
    for (std::ptrdiff_t i = 2; i < length; ++i) {
      if (byte[i] < 0x80 || byte[i] > 0xBF) return false;
    }
    byte += length;
  }
  return true;
}

std::string to_well_formed_utf8(std::string_view text) {
  std::string well_formed;
  well_formed.reserve(text.size());
  for (const Utf8Char& c : Utf8Chars(text)) append_utf8(well_formed, c.code_point);
  return well_formed;
}

std::size_t unfinished_utf8_suffix(std::string_view text) {
  Utf8Char last;
  for (const Utf8Char& c : Utf8Chars(text)) last = c;
  if (last.size == 0 || !is_ill_formed(text, last) || last.offset + last.size != text.size()) return 0;
  // The decoder stops an ill-formed sequence at the first byte that cannot continue it, so one that
  // reaches the end of the text was cut short there, unless its lead byte starts no sequence at all.
  const auto lead = static_cast<std::uint8_t>(text[last.offset]);
  return U8_IS_LEAD(lead) && last.size < static_cast<std::size_t>(U8_COUNT_TRAIL_BYTES(lead)) + 1 ? last.size
                                                                                                  : 0;
}

std::size_t count_scalar_values(std::string_view text) {
  std::size_t count = 0;
  for ([[maybe_unused]] const Utf8Char& c : Utf8Chars(text)) ++count;
  return count;
}

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (const Utf8Char& c : Utf8Chars(text)) units += c.code_point > 0xFFFF ? 2 : 1;
  return units;
}

}  // namespace nuvra
