// Arbitrary bytes as the value of a download's "Content-Length" header line. Whatever arrives:
// - a value is accepted exactly when, white space (space, tab, CR, LF) taken off both ends and one
//   leading '+' after it, what remains is one or more ASCII digits whose number fits 64 bits;
// - an accepted value is exactly the decimal number written (leading zeros allowed), so it prints
//   back as those digits without their leading zeros and reads back as itself.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "app/net/http_download.h"
#include "core/fuzz/fuzz_checks.h"

namespace {

using nuvra::fuzzing::check;

bool is_header_white_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The digits the value is made of, when it has the accepted shape; none otherwise.
std::optional<std::string_view> digits_of(std::string_view value) {
  while (!value.empty() && is_header_white_space(value.front())) value.remove_prefix(1);
  while (!value.empty() && is_header_white_space(value.back())) value.remove_suffix(1);
  if (value.starts_with('+')) value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return value;
}

// The number the digits write, computed digit by digit; none when it passes 64 bits.
std::optional<std::uint64_t> number_of(std::string_view digits) {
  constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t number = 0;
  for (const char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (number > (largest - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const std::optional<std::uint64_t> length = nuvra::parse_content_length(value);

  const std::optional<std::string_view> digits = digits_of(value);
  const std::optional<std::uint64_t> expected = digits ? number_of(*digits) : std::nullopt;
  check(length == expected);
  if (!length) return 0;

  std::string_view significant = *digits;
  while (significant.size() > 1 && significant.front() == '0') significant.remove_prefix(1);
  const std::string printed = std::to_string(*length);
  check(printed == significant);
  check(nuvra::parse_content_length(printed) == length);
  check(nuvra::parse_content_length("+" + printed + "\r\n") == length);
  return 0;
}
