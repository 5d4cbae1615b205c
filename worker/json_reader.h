#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "worker/json_number.h"

namespace nuvra {

// A fault in a request line: its wording and the 1-based byte column where it was found. Faults of
// the request's shape (a duplicate or missing field, a short message array) are found after their
// value and carry no column until the enclosing value closes (JsonReader::locate).
struct JsonFault {
  std::string description;
  std::optional<std::size_t> column;
};

template <typename T>
using JsonResult = std::expected<T, JsonFault>;

// A single-pass reader over one request line. The request reader drives it value by value; it
// stops at the first fault, and every fault's wording and column are part of the protocol, so the
// order in which bytes are consumed before a fault is raised matters as much as the fault itself.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Skips JSON white space and returns the next byte without consuming it; none at the end.
  std::optional<char> skip_white_space();
  void advance() { ++index_; }

  // A fault at the last consumed byte, and one at the byte ahead (the end of the text at most).
  JsonFault fault_here(std::string description) const { return {std::move(description), index_}; }
  JsonFault fault_ahead(std::string description) const {
    return {std::move(description), std::min(text_.size(), index_ + 1)};
  }
  // Gives a fault without a column the column of the last consumed byte.
  JsonFault locate(JsonFault fault) const;

  // Opening and closing an array or object; nesting deeper than 128 levels is a fault. Call enter
  // before consuming the bracket.
  [[nodiscard]] JsonResult<void> enter();
  void leave() { --depth_; }

  // After the opening quote: the string's text with its escapes resolved.
  [[nodiscard]] JsonResult<std::string> read_string();
  // After the sign, if any: an integer, or a float when it has a fraction or an exponent or does
  // not fit 64 bits.
  [[nodiscard]] JsonResult<JsonNumber> read_number(bool positive);
  // Reads past one well-formed value of any kind.
  [[nodiscard]] JsonResult<void> skip_value();
  // The type fault for the value ahead, which is not of the `expected` kind: "invalid type: <found>,
  // expected <expected>". Scalars are read first, so a malformed one gives its own fault instead.
  JsonFault wrong_type_ahead(std::string_view expected);

  // Inside an object: the next key (with its quotes consumed), or none at the closing brace, which
  // is left in place. `first` is true until the first key has been read.
  [[nodiscard]] JsonResult<std::optional<std::string>> next_key(bool& first);
  [[nodiscard]] JsonResult<void> expect_colon();
  // Inside an array: whether another element follows; the closing bracket is left in place.
  [[nodiscard]] JsonResult<bool> next_element(bool& first);
  // Consume the closing bracket of an object or array, or fault on what stands there instead.
  [[nodiscard]] JsonResult<void> finish_object();
  [[nodiscard]] JsonResult<void> finish_array();
  // Only white space may follow the request.
  [[nodiscard]] JsonResult<void> finish();

 private:
  char peek_or_nul() const { return index_ < text_.size() ? text_[index_] : '\0'; }
  // Inside `container` ("a list", "an object"): steps over the comma before any item but the first
  // and answers whether an item follows, which then starts at the next byte; the closing bracket is
  // left in place.
  [[nodiscard]] JsonResult<bool> next_item(bool& first, char closing, std::string_view container);
  [[nodiscard]] JsonResult<void> read_escape(std::string& out);
  [[nodiscard]] JsonResult<void> read_unicode_escape(std::string& out);
  [[nodiscard]] JsonResult<std::uint16_t> read_hex_escape();
  [[nodiscard]] JsonResult<void> skip_string();
  [[nodiscard]] JsonResult<void> skip_escape();
  [[nodiscard]] JsonResult<void> expect_word(std::string_view rest);
  [[nodiscard]] JsonResult<JsonNumber> read_integer_tail(bool positive, std::uint64_t significand);
  [[nodiscard]] JsonResult<double> read_long_integer(bool positive, std::uint64_t significand);
  [[nodiscard]] JsonResult<double> read_fraction(bool positive, std::uint64_t significand,
                                                 std::int32_t exponent);
  [[nodiscard]] JsonResult<double> skip_fraction_overflow(bool positive, std::uint64_t significand,
                                                          std::int32_t exponent);
  [[nodiscard]] JsonResult<double> read_exponent(bool positive, std::uint64_t significand,
                                                 std::int32_t exponent);
  [[nodiscard]] JsonResult<double> skip_exponent_overflow(bool positive, bool zero_significand,
                                                          bool positive_exponent);
  [[nodiscard]] JsonResult<double> scale(bool positive, std::uint64_t significand, std::int32_t exponent);
  [[nodiscard]] JsonResult<void> skip_number();
  [[nodiscard]] JsonResult<void> skip_fraction();
  [[nodiscard]] JsonResult<void> skip_exponent();

  std::string_view text_;
  std::size_t index_ = 0;
  int depth_ = 0;
};

}  // namespace nuvra
