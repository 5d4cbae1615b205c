#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/json_error.h"

namespace nuvra {

// Records are written from an ordered_json that the record's writer builds in its declared key order
// (members come out in insertion order). Build an empty container with ordered_json::array() or
// ::object(), or from an empty std::vector or std::map: a bare {} assigned to a member is null.
//
// Both forms escape the quotation mark, the backslash and the control characters (\b \t \n \f \r,
// others as \u00xx in lower case) and write everything else, non-ASCII included, as raw UTF-8.
// Floats come out in the shortest form that reads back as the same double, an integral one with
// ".0" (1.0, 1e+300). Ill-formed UTF-8 in a key or text is written as U+FFFD, one per bad sequence,
// so that one bad text never makes a store unsavable. A number that is not finite, or binary data,
// has no JSON text at all: the writer refuses the value and names its path.

// Stored form: two-space indent, "key": value, [] and {} for empty containers, one member or element
// per line, no line break after the last closing bracket.
[[nodiscard]] std::expected<std::string, JsonError> write_json_pretty(const nlohmann::ordered_json& value);
// The pages' form: no white space at all.
[[nodiscard]] std::expected<std::string, JsonError> write_json_compact(const nlohmann::ordered_json& value);

// Appends the text as a JSON string, quotes included, exactly as both forms above write it: for
// writers that stream a large record straight into its text instead of building a document first.
void append_json_string(std::string& out, std::string_view text);

// An absent optional value is written as null.
template <class T>
nlohmann::ordered_json json_or_null(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace nuvra
