#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

namespace nuvra {

// A decimal number as spoken or stored in a name: one or more ASCII digits after an optional "+",
// read as an unsigned 64-bit value. Too large for 64 bits is told apart from not a number, so that a
// caller can refuse a huge count instead of reading it as a word.
enum class DecimalError { NotANumber, TooLarge };
[[nodiscard]] std::expected<std::uint64_t, DecimalError> read_decimal(std::string_view text);

}  // namespace nuvra
