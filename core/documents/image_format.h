#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/crypto/bytes.h"

namespace nuvra {

// The image kinds the program recognises in a file's first bytes, and sends to cloud models.
enum class ImageFormat : std::uint8_t { Png, Jpeg, Gif, WebP };

// "image/png", "image/jpeg", "image/gif" or "image/webp".
std::string_view image_mime_type(ImageFormat format);

// The image kind of a file's first bytes: PNG's eight-byte signature, JPEG's FF D8 FF, "GIF87a" or
// "GIF89a", or "RIFF" with "WEBP" at offset 8; none for anything else.
std::optional<ImageFormat> sniff_image_format(ByteView first_bytes);

}  // namespace nuvra
