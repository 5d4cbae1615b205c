/*
 * Reads an unsigned decimal count, checking the characters before converting so that overflow is
 * reported separately from malformed text.
 */
#include "core/text/decimal_number.h"

#include <algorithm>
#include <charconv>

namespace nuvra {

std::expected<std::uint64_t, DecimalError> read_decimal(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  // all_of holds for an empty range, so "" and a lone "+" need their own test; "++5" fails on its
  // second sign.
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::unexpected(DecimalError::NotANumber);
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return std::unexpected(DecimalError::TooLarge);
  if (error != std::errc{} || end != text.data() + text.size())
    return std::unexpected(DecimalError::NotANumber);
  return value;
}

}  // namespace nuvra
