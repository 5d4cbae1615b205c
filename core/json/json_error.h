#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace nuvra {

// Why a JSON text or value was refused, by the strict reader or by the writer.
enum class JsonErrorKind : std::uint8_t {
  Syntax,         // not JSON: a bad token, an ill-formed string (invalid UTF-8 included), trailing bytes
  ByteOrderMark,  // the text starts with a UTF-8 byte-order mark
  TooDeep,        // arrays and objects nested deeper than the reader allows
  DuplicateKey,   // a key given twice in one object
  MissingField,   // a required key is absent
  WrongType,      // a value of the wrong JSON type, null included
  InvalidNumber,  // a number the field does not take: a sign, a fraction, an exponent, too large
  UnknownName,    // a text that is none of an enumeration's JSON names
  Unwritable,     // a value with no faithful JSON text: invalid UTF-8, a non-finite number
};

struct JsonError {
  JsonErrorKind kind = JsonErrorKind::Syntax;
  // Where in the value: "items[3].due_ts", `actions_by_month["2024-05"]`; empty for the top level.
  std::string path;
  // Byte offset in the text, for errors found while parsing.
  std::optional<std::size_t> offset;
  // What was wrong, e.g. "expected a non-negative whole number, found -1".
  std::string message;
};

// One line for a developer: "items[3].due_ts: expected a non-negative whole number, found -1",
// "items[0].text (byte 57): ...", "byte 0: ..." or "top level: ...".
std::string json_error_text(const JsonError& error);

}  // namespace nuvra
