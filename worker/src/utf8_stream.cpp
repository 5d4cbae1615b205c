#include "utf8_stream.h"

namespace nuvra {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

}  // namespace

bool is_well_formed_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i++]);
    if (lead < 0x80) continue;
    int continuation = 0;
    unsigned char lower = 0x80, upper = 0xBF;  // the range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      continuation = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuation = 2;
      if (lead == 0xE0) lower = 0xA0;
      if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuation = 3;
      if (lead == 0xF0) lower = 0x90;
      if (lead == 0xF4) upper = 0x8F;
    } else {
      return false;
    }
    for (int k = 0; k < continuation; ++k, ++i) {
      if (i == bytes.size()) return false;
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte < lower || byte > upper) return false;
      lower = 0x80;
      upper = 0xBF;
    }
  }
  return true;
}

void Utf8StreamDecoder::decode(std::string_view bytes, std::string& out) {
  // Each piece is sniffed for a byte-order mark of its own, as decoding it alone would. The mark's
  // first byte cannot continue a character left open by the previous piece, so that one is lost.
  if (bytes.starts_with(byte_order_mark)) {
    if (bytes_needed_ != 0) {
      out += replacement_character;
      reset_sequence();
    }
    bytes.remove_prefix(byte_order_mark.size());
  }
  for (const char byte : bytes) decode_byte(static_cast<unsigned char>(byte), out);
}

void Utf8StreamDecoder::finish(std::string& out) {
  if (bytes_needed_ != 0) {
    out += replacement_character;
    reset_sequence();
  }
}

// The WHATWG Encoding Standard's UTF-8 decoder, one byte at a time.
void Utf8StreamDecoder::decode_byte(unsigned char byte, std::string& out) {
  if (bytes_needed_ == 0) {
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      return;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
      bytes_needed_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      if (byte == 0xE0) lower_ = 0xA0;  // no overlong forms
      if (byte == 0xED) upper_ = 0x9F;  // no surrogates
      bytes_needed_ = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      if (byte == 0xF0) lower_ = 0x90;  // no overlong forms
      if (byte == 0xF4) upper_ = 0x8F;  // nothing above U+10FFFF
      bytes_needed_ = 3;
    } else {
      out += replacement_character;
      return;
    }
    sequence_ = static_cast<char>(byte);
    return;
  }
  if (byte < lower_ || byte > upper_) {
    // The sequence so far is ill-formed; the byte may still start the next one.
    reset_sequence();
    out += replacement_character;
    decode_byte(byte, out);
    return;
  }
  lower_ = 0x80;
  upper_ = 0xBF;
  sequence_ += static_cast<char>(byte);
  if (static_cast<int>(sequence_.size()) == bytes_needed_ + 1) {
    out += sequence_;
    reset_sequence();
  }
}

void Utf8StreamDecoder::reset_sequence() {
  sequence_.clear();
  bytes_needed_ = 0;
  lower_ = 0x80;
  upper_ = 0xBF;
}

}  // namespace nuvra
