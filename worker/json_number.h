#pragma once

#include <cstdint>
#include <string>

namespace nuvra {

// A JSON number as read: a non-negative integer, a negative integer, or anything with a fraction,
// an exponent or beyond the 64-bit integers.
struct JsonNumber {
  enum class Kind { Unsigned, Signed, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;
  double float_value = 0;
};

// How a type fault names a number: "integer `5`", "integer `-5`", "floating point `1.5`".
std::string describe_number(const JsonNumber& number);

}  // namespace nuvra
