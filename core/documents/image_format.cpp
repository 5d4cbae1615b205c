#include "core/documents/image_format.h"

#include "core/runtime/fatal.h"

namespace nuvra {

std::string_view image_mime_type(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return "image/png";
    case ImageFormat::Jpeg: return "image/jpeg";
    case ImageFormat::Gif: return "image/gif";
    case ImageFormat::WebP: return "image/webp";
  }
  fatal("an image format has no MIME type");
}

}  // namespace nuvra
