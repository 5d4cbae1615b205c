// JSON numbers: JsonReader's number readers, and how faults name a number.
#include "worker/json_number.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "worker/json_reader.h"

namespace nuvra {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
int digit_value(char c) { return c - '0'; }

// Whether value * 10 + digit would exceed `limit`.
template <typename T>
bool overflows(T value, int digit, T limit) {
  return value >= limit / 10 && (value > limit / 10 || static_cast<T>(digit) > limit % 10);
}

// Powers of ten 1e0 to 1e308, each the double nearest to it.
const std::array<double, 309>& powers_of_ten() {
  static const std::array<double, 309> powers = [] {
    std::array<double, 309> table{};
    for (int i = 0; i < 309; ++i) table[i] = std::strtod(fmt::format("1e{}", i).c_str(), nullptr);
    return table;
  }();
  return powers;
}

// The shortest decimal that reads back as `value`, laid out as in "1.5", "100.0", "0.001234",
// "1e20" and "1.234e-7": plain notation while it needs at most 16 digits before the point or at
// most 5 zeros after it, exponent notation otherwise.
std::string shortest_float_text(double value) {
  std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0.0";
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string_view scientific(buffer, written.ptr);
  const auto e = scientific.find('e');
  std::string digits(scientific.substr(0, e));
  if (digits.size() > 1) digits.erase(1, 1);  // the point after the first digit
  int exponent = 0;
  std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                  scientific.data() + scientific.size(), exponent);
  // value = digits * 10^k, and 10^(kk-1) <= value < 10^kk.
  const int length = static_cast<int>(digits.size());
  const int k = exponent - (length - 1);
  const int kk = length + k;
  if (k >= 0 && kk <= 16) return sign + digits + std::string(k, '0') + ".0";
  if (kk > 0 && kk <= 16) return sign + digits.substr(0, kk) + "." + digits.substr(kk);
  if (kk > -5 && kk <= 0) return sign + "0." + std::string(-kk, '0') + digits;
  const std::string mantissa = length == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
  return sign + mantissa + "e" + std::to_string(kk - 1);
}

}  // namespace

std::string describe_number(const JsonNumber& number) {
  switch (number.kind) {
    case JsonNumber::Kind::Unsigned: return fmt::format("integer `{}`", number.unsigned_value);
    case JsonNumber::Kind::Signed: return fmt::format("integer `{}`", number.signed_value);
    case JsonNumber::Kind::Float: break;
  }
  return fmt::format("floating point `{}`", shortest_float_text(number.float_value));
}

JsonResult<JsonNumber> JsonReader::read_number(bool positive) {
  if (index_ == text_.size()) return std::unexpected(fault_here("EOF while parsing a value"));
  const char first = text_[index_++];
  if (first == '0') {
    if (is_digit(peek_or_nul())) return std::unexpected(fault_ahead("invalid number"));
    return read_integer_tail(positive, 0);
  }
  if (!is_digit(first)) return std::unexpected(fault_here("invalid number"));
  std::uint64_t significand = static_cast<std::uint64_t>(digit_value(first));
  while (is_digit(peek_or_nul())) {
    const int digit = digit_value(peek_or_nul());
    if (overflows(significand, digit, std::numeric_limits<std::uint64_t>::max())) {
      const auto value = read_long_integer(positive, significand);
      if (!value) return std::unexpected(value.error());
      return JsonNumber{JsonNumber::Kind::Float, 0, 0, *value};
    }
    ++index_;
    significand = significand * 10 + static_cast<std::uint64_t>(digit);
  }
  return read_integer_tail(positive, significand);
}

JsonResult<JsonNumber> JsonReader::read_integer_tail(bool positive, std::uint64_t significand) {
  const char next = peek_or_nul();
  if (next == '.' || next == 'e' || next == 'E') {
    const auto value =
        next == '.' ? read_fraction(positive, significand, 0) : read_exponent(positive, significand, 0);
    if (!value) return std::unexpected(value.error());
    return JsonNumber{JsonNumber::Kind::Float, 0, 0, *value};
  }
  if (positive) return JsonNumber{JsonNumber::Kind::Unsigned, significand, 0, 0};
  // "-0" is the integer 0. Magnitudes beyond the 64-bit negative range become floats.
  const auto negated = static_cast<std::int64_t>(0 - significand);
  if (significand != 0 && negated >= 0) {
    return JsonNumber{JsonNumber::Kind::Float, 0, 0, -static_cast<double>(significand)};
  }
  return JsonNumber{JsonNumber::Kind::Signed, 0, negated, 0};
}

// An integer with more digits than 64 bits hold: the extra digits only scale it.
JsonResult<double> JsonReader::read_long_integer(bool positive, std::uint64_t significand) {
  std::int32_t exponent = 0;
  while (true) {
    const char next = peek_or_nul();
    if (is_digit(next)) {
      ++index_;
      ++exponent;
    } else if (next == '.') {
      return read_fraction(positive, significand, exponent);
    } else if (next == 'e' || next == 'E') {
      return read_exponent(positive, significand, exponent);
    } else {
      return scale(positive, significand, exponent);
    }
  }
}

JsonResult<double> JsonReader::read_fraction(bool positive, std::uint64_t significand,
                                             std::int32_t exponent) {
  ++index_;  // the point
  std::int32_t fraction_digits = 0;
  while (is_digit(peek_or_nul())) {
    const int digit = digit_value(peek_or_nul());
    if (overflows(significand, digit, std::numeric_limits<std::uint64_t>::max())) {
      return skip_fraction_overflow(positive, significand, exponent - fraction_digits);
    }
    ++index_;
    significand = significand * 10 + static_cast<std::uint64_t>(digit);
    ++fraction_digits;
  }
  if (fraction_digits == 0) {
    return std::unexpected(
        fault_ahead(index_ < text_.size() ? "invalid number" : "EOF while parsing a value"));
  }
  const char next = peek_or_nul();
  if (next == 'e' || next == 'E') return read_exponent(positive, significand, exponent - fraction_digits);
  return scale(positive, significand, exponent - fraction_digits);
}

JsonResult<double> JsonReader::skip_fraction_overflow(bool positive, std::uint64_t significand,
                                                      std::int32_t exponent) {
  while (is_digit(peek_or_nul())) ++index_;
  const char next = peek_or_nul();
  if (next == 'e' || next == 'E') return read_exponent(positive, significand, exponent);
  return scale(positive, significand, exponent);
}

JsonResult<double> JsonReader::read_exponent(bool positive, std::uint64_t significand,
                                             std::int32_t exponent) {
  ++index_;  // the e
  bool positive_exponent = true;
  if (peek_or_nul() == '+' || peek_or_nul() == '-') positive_exponent = text_[index_++] == '+';
  if (index_ == text_.size()) return std::unexpected(fault_here("EOF while parsing a value"));
  const char first = text_[index_++];
  if (!is_digit(first)) return std::unexpected(fault_here("invalid number"));
  std::int32_t value = digit_value(first);
  while (is_digit(peek_or_nul())) {
    const int digit = digit_value(text_[index_++]);
    if (overflows(value, digit, std::numeric_limits<std::int32_t>::max())) {
      return skip_exponent_overflow(positive, significand == 0, positive_exponent);
    }
    value = value * 10 + digit;
  }
  const std::int64_t total =
      static_cast<std::int64_t>(exponent) + (positive_exponent ? value : -std::int64_t{value});
  const auto saturated = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  return scale(positive, significand, saturated);
}

// An exponent beyond 32 bits: zero for a negative exponent or a zero significand, else too large.
JsonResult<double> JsonReader::skip_exponent_overflow(bool positive, bool zero_significand,
                                                      bool positive_exponent) {
  if (!zero_significand && positive_exponent) return std::unexpected(fault_here("number out of range"));
  while (is_digit(peek_or_nul())) ++index_;
  return positive ? 0.0 : -0.0;
}

// significand * 10^exponent by one multiplication or division by a power of ten (repeated by
// 1e308 for tiny values); a result too large for a double is a fault, not infinity.
JsonResult<double> JsonReader::scale(bool positive, std::uint64_t significand, std::int32_t exponent) {
  double value = static_cast<double>(significand);
  std::int64_t remaining = exponent;
  while (true) {
    const std::int64_t magnitude = remaining < 0 ? -remaining : remaining;
    if (magnitude < 309) {
      const double power = powers_of_ten()[static_cast<std::size_t>(magnitude)];
      if (remaining >= 0) {
        value *= power;
        if (std::isinf(value)) return std::unexpected(fault_here("number out of range"));
      } else {
        value /= power;
      }
      break;
    }
    if (value == 0) break;
    if (remaining >= 0) return std::unexpected(fault_here("number out of range"));
    value /= 1e308;
    remaining += 308;
  }
  return positive ? value : -value;
}

// Reads past a number after its sign without computing it: it can never be out of range, and a
// missing digit is "invalid number" even at the end of the text.
JsonResult<void> JsonReader::skip_number() {
  const char first = index_ < text_.size() ? text_[index_++] : '\0';
  if (first == '0') {
    if (is_digit(peek_or_nul())) return std::unexpected(fault_ahead("invalid number"));
  } else if (is_digit(first)) {
    while (is_digit(peek_or_nul())) ++index_;
  } else {
    return std::unexpected(fault_here("invalid number"));
  }
  if (peek_or_nul() == '.') return skip_fraction();
  if (peek_or_nul() == 'e' || peek_or_nul() == 'E') return skip_exponent();
  return {};
}

JsonResult<void> JsonReader::skip_fraction() {
  ++index_;  // the point
  bool any_digit = false;
  while (is_digit(peek_or_nul())) {
    ++index_;
    any_digit = true;
  }
  if (!any_digit) return std::unexpected(fault_ahead("invalid number"));
  if (peek_or_nul() == 'e' || peek_or_nul() == 'E') return skip_exponent();
  return {};
}

JsonResult<void> JsonReader::skip_exponent() {
  ++index_;  // the e
  if (peek_or_nul() == '+' || peek_or_nul() == '-') ++index_;
  const char first = index_ < text_.size() ? text_[index_++] : '\0';
  if (!is_digit(first)) return std::unexpected(fault_here("invalid number"));
  while (is_digit(peek_or_nul())) ++index_;
  return {};
}

}  // namespace nuvra
