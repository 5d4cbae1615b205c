#include "core/text/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <limits>

namespace nuvra {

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

}  // namespace nuvra
