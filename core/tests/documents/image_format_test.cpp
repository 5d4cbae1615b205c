/*
 * Feeds short byte strings to sniff_image_format and compares the answer with the expected format,
 * or with nullopt where no signature fits.
 */
#include "core/documents/image_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nuvra {
namespace {

TEST(SniffImageFormat, KnowsTheFourSignaturesAndNothingShorter) {
  const struct {
    // Near misses mark the limits: seven of the eight PNG bytes give nullopt, and so does RIFF
    // with WAVE at offset 8, where WebP needs its own tag.
    std::string first_bytes;
    std::optional<ImageFormat> format;
  } cases[] = {
      {std::string("\x89PNG\r\n\x1A\n", 8), ImageFormat::Png},
      {std::string("\x89PNG\r\n\x1A", 7), std::nullopt},
      {"\xFF\xD8\xFF\xE0", ImageFormat::Jpeg},
      {"\xFF\xD8", std::nullopt},
      {"GIF87a", ImageFormat::Gif},
      {"GIF89a...", ImageFormat::Gif},
      {"GIF88a", std::nullopt},
      {"RIFF\x10\x20\x30\x40WEBP", ImageFormat::WebP},
      {"RIFF\x10\x20\x30\x40WEB", std::nullopt},
      {"RIFF\x10\x20\x30\x40WAVE", std::nullopt},
      {"%PDF-1.7", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sniff_image_format(as_byte_view(c.first_bytes)), c.format) << c.first_bytes;
  }
}

}  // namespace
}  // namespace nuvra
