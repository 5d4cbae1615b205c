/*
 * Image kinds are recognised by comparing a file's leading bytes with fixed signatures, without
 * looking at its name, and each kind maps to one MIME type.
 */
#include "core/documents/image_format.h"

#include <string_view>

#include "core/runtime/fatal.h"

namespace nuvra {

std::string_view image_mime_type(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return "image/png";
    case ImageFormat::Jpeg: return "image/jpeg";
    case ImageFormat::Gif: return "image/gif";
    case ImageFormat::WebP: return "image/webp";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  fatal("an image format has no MIME type");
}

std::optional<ImageFormat> sniff_image_format(ByteView first_bytes) {
  const std::string_view bytes = as_text_view(first_bytes);
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return ImageFormat::Png;
  if (bytes.starts_with("\xFF\xD8\xFF")) return ImageFormat::Jpeg;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return ImageFormat::Gif;
  // The size test must come before substr, which throws when its offset lies past the end; 12 is
  // offset 8 plus the four letters. Bytes 4 to 7, the RIFF size, are not compared.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP")
    return ImageFormat::WebP;
  return std::nullopt;
}

}  // namespace nuvra
