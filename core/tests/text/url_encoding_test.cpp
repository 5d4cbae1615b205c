#include "core/text/url_encoding.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(UrlEncoding, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
  const struct {
    std::string_view text;
    std::string_view encoded;
  } cases[] = {
      {"", ""},
      {"gemini-2.5-flash_lite~1", "gemini-2.5-flash_lite~1"},
      // What could add a segment, start a query or fragment, or end the model's segment early.
      {"../models/x", "..%2Fmodels%2Fx"},
      {"a?b#c", "a%3Fb%23c"},
      {"m:streamGenerateContent", "m%3AstreamGenerateContent"},
      {"50%", "50%25"},
      {" a\tb\n", "%20a%09b%0A"},
      {"\\", "%5C"},
      // UTF-8 and stray bytes, byte by byte, upper-case hex.
      {"é", "%C3%A9"},
      {"café & co", "caf%C3%A9%20%26%20co"},
      {"a=1&b=2+3", "a%3D1%26b%3D2%2B3"},
      {std::string_view("\x00\xff", 2), "%00%FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(percent_encode_url_component(c.text), c.encoded) << c.text;
    EXPECT_EQ(percent_encode_path_segment(c.text), c.encoded) << c.text;
  }
}

}  // namespace
}  // namespace nuvra
