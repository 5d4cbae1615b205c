/*
 * Checks the text form of a stored document: bare base64 for a PDF, and for an image a data URL
 * whose media type comes from the bytes or, failing that, the file name.
 */
#include "core/documents/document_content.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace nuvra {
namespace {

constexpr std::string_view png_signature_bytes = "\x89PNG\r\n\x1A\n....";

TEST(DocumentContent, APdfIsBareBase64) {
  EXPECT_EQ(document_content_text(DocumentKind::Pdf, "0.pdf", as_byte_view("%PDF-1")), "JVBERi0x");
}

// PNG bytes win over a .heic name. Bytes that say nothing leave it to the extension, in either
// case of letters, and .webp then ends up as image/png.
TEST(DocumentContent, AnImageIsADataUrlWhoseBytesDecideFirst) {
  const std::string png_base64 = "iVBORw0KGgouLi4u";
  for (const auto& [file_name, bytes, expected] : {
           std::tuple{"3.heic", png_signature_bytes, "data:image/png;base64," + png_base64},
           std::tuple{"3.webp", std::string_view("?????"), std::string("data:image/png;base64,Pz8/Pz8=")},
           std::tuple{"3.HEIC", std::string_view("?????"), std::string("data:image/heic;base64,Pz8/Pz8=")},
           std::tuple{"3.heif", std::string_view("?????"), std::string("data:image/heif;base64,Pz8/Pz8=")},
           std::tuple{"3.jpg", std::string_view("\xFF\xD8\xFF"), std::string("data:image/jpeg;base64,/9j/")},
       }) {
    EXPECT_EQ(document_content_text(DocumentKind::Image, file_name, as_byte_view(bytes)), expected)
        << file_name;
  }
}

}  // namespace
}  // namespace nuvra
