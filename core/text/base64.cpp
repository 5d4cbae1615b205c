#include "core/text/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace nuvra {
namespace {

constexpr std::uint8_t not_in_alphabet = 0xFF;

// The six-bit value of each character of the standard alphabet; not_in_alphabet for every other byte,
// "=" included.
constexpr std::array<std::uint8_t, 256> base64_values = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(not_in_alphabet);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return values;
}();

}  // namespace

std::string encode_base64(ByteView bytes) {
  // EVP_EncodeBlock takes an int length; whole groups of three bytes per chunk keep the pieces
  // joinable without padding in between. Each piece is written straight into the text, with room
  // for the NUL that EVP_EncodeBlock adds after it.
  constexpr std::size_t chunk_bytes = 3 * 1024 * 1024;
  std::string text(base64_length(bytes.size()) + 1, '\0');
  std::size_t length = 0;
  for (std::size_t offset = 0; offset < bytes.size(); offset += chunk_bytes) {
    const std::size_t count = std::min(chunk_bytes, bytes.size() - offset);
    length += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + length),
                                                       bytes.data() + offset, static_cast<int>(count)));
  }
  text.resize(length);
  return text;
}

std::uint64_t base64_length(std::uint64_t byte_count) {
  constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t groups = byte_count / 3 + (byte_count % 3 == 0 ? 0 : 1);
  return groups > largest / 4 ? largest : groups * 4;
}

std::optional<Bytes> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // Only the final group may be padded, with "=" or "==" (a group of one or two bytes).
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  Bytes bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t group = 0; group < text.size(); group += 4) {
    const bool last = group + 4 == text.size();
    const std::size_t characters = last ? 4 - padding : 4;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      std::uint8_t value = 0;
      if (i < characters) {
        value = base64_values[static_cast<unsigned char>(text[group + i])];
        if (value == not_in_alphabet) return std::nullopt;
      }
      bits = bits << 6 | value;
    }
    // Two characters carry one byte and four spare bits, three carry two bytes and two spare bits:
    // a canonical text leaves them zero.
    const std::size_t byte_count = characters - 1;
    if (byte_count < 3 && (bits & (0xFFFFFFu >> (8 * byte_count))) != 0) return std::nullopt;
    for (std::size_t i = 0; i < byte_count; ++i)
      bytes.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * i)));
  }
  return bytes;
}

}  // namespace nuvra
