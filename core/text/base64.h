#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/crypto/bytes.h"

namespace nuvra {

// Standard base64 (the RFC 4648 alphabet with '+' and '/', not the URL-safe one), padded with '=',
// on one line: what data URLs and the cloud providers' inline files take.
std::string encode_base64(ByteView bytes);

// The length of encode_base64's text for `byte_count` bytes, 4 × ceil(n / 3), held to the largest
// value of std::uint64_t for counts whose text could not exist.
std::uint64_t base64_length(std::uint64_t byte_count);

// The bytes of a text that encode_base64 could have written, and nothing else: the standard
// alphabet only, the length a multiple of four, "=" only as the last one or two characters of a
// padded final group, and the bits that padding leaves over all zero. So each byte string has exactly
// one accepted text. White space, line breaks, the URL-safe alphabet and missing padding are refused
// with none; trimming is the caller's choice.
[[nodiscard]] std::optional<Bytes> decode_base64(std::string_view text);

}  // namespace nuvra
