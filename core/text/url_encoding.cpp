/*
 * Percent-encodes text byte by byte, so multi-byte UTF-8 characters need no decoding; path
 * segments share the component rule.
 */
#include "core/text/url_encoding.h"

namespace nuvra {
namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string percent_encode_url_component(std::string_view text) {
  constexpr char hex_digits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (is_unreserved(c)) {
      encoded += byte;
    } else {
      encoded += '%';
      // c is unsigned, so the shift gives an index from 0 to 15: 0xC3 yields C, then 3.
      encoded += hex_digits[c >> 4];
      encoded += hex_digits[c & 0x0F];
    }
  }
  return encoded;
}

std::string percent_encode_path_segment(std::string_view text) { return percent_encode_url_component(text); }

}  // namespace nuvra
