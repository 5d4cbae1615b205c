#pragma once

#include <cstdint>
#include <string_view>

namespace nuvra {

// The image kinds the program recognises in a file's first bytes, and sends to cloud models.
enum class ImageFormat : std::uint8_t { Png, Jpeg, Gif, WebP };

// "image/png", "image/jpeg", "image/gif" or "image/webp".
std::string_view image_mime_type(ImageFormat format);

}  // namespace nuvra
