/*
 * Encodes a stored document's bytes as base64 text for display, adding a data URL prefix with a
 * media type for every kind but Pdf.
 */
#include "core/documents/document_content.h"

#include "core/documents/image_format.h"
#include "core/text/ascii_case.h"
#include "core/text/base64.h"

namespace nuvra {
namespace {

std::string_view image_media_type(std::string_view stored_file_name, ByteView bytes) {
  if (const auto format = sniff_image_format(bytes)) return image_mime_type(*format);
  // Reached only when the bytes match no known format. The last dot counts, so "7.HEIC" gives
  // "image/heic", while a name without a dot has an empty extension and falls through to
  // "image/png".
  const std::size_t dot = stored_file_name.rfind('.');
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : stored_file_name.substr(dot + 1);
  if (equals_ignoring_ascii_case(extension, "heic")) return "image/heic";
  if (equals_ignoring_ascii_case(extension, "heif")) return "image/heif";
  return "image/png";
}

}  // namespace

std::string document_content_text(DocumentKind kind, std::string_view stored_file_name, ByteView bytes) {
  std::string base64 = encode_base64(bytes);
  if (kind == DocumentKind::Pdf) return base64;
  return "data:" + std::string(image_media_type(stored_file_name, bytes)) + ";base64," + base64;
}

}  // namespace nuvra
