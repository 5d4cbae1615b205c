#pragma once

#include <string>

#include "core/crypto/bytes.h"

namespace nuvra {

// Standard base64 (the RFC 4648 alphabet with '+' and '/', not the URL-safe one), padded with '=',
// on one line: what data URLs and the cloud providers' inline files take.
std::string encode_base64(ByteView bytes);

// The length of encode_base64's text for `byte_count` bytes, 4 × ceil(n / 3), held to the largest
// value of std::uint64_t for counts whose text could not exist.
std::uint64_t base64_length(std::uint64_t byte_count);

}  // namespace nuvra
