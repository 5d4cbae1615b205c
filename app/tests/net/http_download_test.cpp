/*
 * Checks with a table of header values which texts parse_content_length reads as a number.
 */
#include "app/net/http_download.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nuvra {
namespace {

TEST(ParseContentLength, ReadsAnUnsignedDecimalWithAnOptionalPlusAndNothingElse) {
  struct Case {
    std::string value;
    std::optional<std::uint64_t> length;
  };
  // Blanks and line ends around the number are ignored, but not inside it. 18446744073709551615 is
  // the largest 64-bit value; one more gives nothing instead of wrapping to 0.
  const Case cases[] = {
      {" 148000000\r\n", 148'000'000},
      {"0", 0},
      {"+42", 42},
      {"\t18446744073709551615 ", 18'446'744'073'709'551'615u},
      {"18446744073709551616", std::nullopt},
      {"-1", std::nullopt},
      {"++1", std::nullopt},
      {"+", std::nullopt},
      {"12 34", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
      {"  \r\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_content_length(c.value), c.length) << "[" << c.value << "]";
}

}  // namespace
}  // namespace nuvra
