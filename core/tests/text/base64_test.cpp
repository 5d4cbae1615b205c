#include "core/text/base64.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <limits>
#include <optional>
#include <string>

namespace nuvra {
namespace {

TEST(Base64, EncodesTheStandardAlphabetWithPaddingOnOneLine) {
  const struct {
    std::string_view bytes;
    std::string_view text;
  } cases[] = {
      // RFC 4648's test vectors.
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      // '+' and '/', never the URL-safe '-' and '_'.
      {"\xfb\xff\xbf", "+/+/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encode_base64(as_byte_view(c.bytes)), c.text) << c.bytes;
    EXPECT_EQ(base64_length(c.bytes.size()), c.text.size()) << c.bytes;
  }
}

TEST(Base64, LongInputsSpanSeveralChunksWithoutBreaksOrInnerPadding) {
  // Longer than one 3 MiB chunk and not a multiple of three, so the last chunk pads.
  Bytes bytes(3 * 1024 * 1024 * 2 + 7);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
  const std::string text = encode_base64(bytes);

  ASSERT_EQ(text.size(), base64_length(bytes.size()));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find('='), text.size() - 2);
  Bytes decoded(text.size());
  const int length = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
  ASSERT_GE(length, 2);
  decoded.resize(static_cast<std::size_t>(length) - 2);  // EVP_DecodeBlock keeps the padding's zero bytes
  EXPECT_EQ(decoded, bytes);
}

TEST(Base64, LengthHoldsAtTheLargestCount) {
  constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(base64_length(3), 4u);
  EXPECT_EQ(base64_length(4), 8u);
  EXPECT_EQ(base64_length(3'145'728), 4'194'304u);
  EXPECT_EQ(base64_length(3'145'729), 4'194'308u);
  EXPECT_EQ(base64_length(largest), largest);
  EXPECT_EQ(base64_length(largest / 4 * 3), largest / 4 * 4);
}

TEST(Base64, DecodesWhatTheEncoderWrites) {
  const std::string_view samples[] = {
      "", "f", "fo", "foo", "foob", "fooba", "foobar", "\xfb\xff\xbf", std::string_view("\0\0\0\0", 4)};
  for (const std::string_view bytes : samples) {
    const std::optional<Bytes> decoded = decode_base64(encode_base64(as_byte_view(bytes)));
    ASSERT_TRUE(decoded) << bytes;
    EXPECT_EQ(as_text_view(*decoded), bytes);
  }
  Bytes all(256);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(decode_base64(encode_base64(all)), all);
}

TEST(Base64, RefusesEveryTextButTheCanonicalOne) {
  const std::string_view refused[] = {
      "Zg",                          // padding left out
      "Zg=",                         // half the padding
      "Zm8",                         // padding left out of a two-byte group
      "Zh==",                        // "h" leaves spare bits set: only "Zg==" spells "f"
      "Zm9=",                        // the same for two bytes: "Zm8="
      "Zg==Zg==",                    // padding before the end
      "Zm9v=",                       // a fifth character
      "Z===",                        // three padding characters
      "====",                        // padding only
      "Zm9vYmE\n",                   // a line break
      " Zm9vYmF",                    // white space
      "Zm9 vYmF",                    // inside too
      "-_-_",                        // the URL-safe alphabet
      "Zm9\x80",                     // a byte outside ASCII
      std::string_view("Zm9\0", 4),  // and NUL
  };
  for (const std::string_view text : refused) EXPECT_EQ(decode_base64(text), std::nullopt) << text;
}

}  // namespace
}  // namespace nuvra
