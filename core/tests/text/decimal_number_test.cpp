/*
 * Checks that read_decimal turns a whole text into a 64-bit unsigned number or says which of two
 * errors stopped it.
 */
#include "core/text/decimal_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <string_view>

namespace nuvra {
namespace {

TEST(ReadDecimal, ReadsDigitsAfterAnOptionalPlus) {
  struct Case {
    std::string_view text;
    std::expected<std::uint64_t, DecimalError> value;
  };
  // 18446744073709551615 is the largest 64-bit value, so the next number up is TooLarge. That
  // error is for well-formed digits that do not fit; a sign without digits, a blank or a trailing
  // letter is NotANumber.
  const Case cases[] = {
      {"0", 0},
      {"007", 7},
      {"+5", 5},
      {"18446744073709551615", 18'446'744'073'709'551'615u},
      {"18446744073709551616", std::unexpected(DecimalError::TooLarge)},
      {"+99999999999999999999999", std::unexpected(DecimalError::TooLarge)},
      {"", std::unexpected(DecimalError::NotANumber)},
      {"+", std::unexpected(DecimalError::NotANumber)},
      {"++5", std::unexpected(DecimalError::NotANumber)},
      {"-5", std::unexpected(DecimalError::NotANumber)},
      {" 5", std::unexpected(DecimalError::NotANumber)},
      {"5a", std::unexpected(DecimalError::NotANumber)},
      {"\xd9\xa3", std::unexpected(DecimalError::NotANumber)},  // an Arabic-Indic three
  };
  for (const Case& c : cases) EXPECT_EQ(read_decimal(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace nuvra
