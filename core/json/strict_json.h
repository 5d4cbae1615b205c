#pragma once

#include <cstddef>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_error.h"

namespace nuvra {

// Stored files and everything else we parse share one strict reading of JSON text:
// - exactly one JSON value, with nothing but JSON white space (space, tab, line feed, carriage
//   return) before or after it; a UTF-8 byte-order mark is refused;
// - strings must be well-formed UTF-8, and \u escapes must pair their surrogates;
// - a key given twice in one object is an error, except in the objects named by
//   StrictJsonOptions::last_key_wins, where the value given last replaces the earlier one;
// - arrays and objects nest at most max_json_depth deep;
// - numbers keep their kind: a minus sign gives a signed integer (even "-0"), digits alone an
//   unsigned one, a fraction or an exponent (or digits beyond 64 bits) a float. The field readers
//   (json_fields.h) decide which kinds a field takes. A number beyond the range of a double is a
//   syntax error.
//
// The result is nlohmann::json (keys sorted); records are read from it with json_fields.h.
inline constexpr std::size_t max_json_depth = 128;

struct StrictJsonOptions {
  // Paths of the objects whose repeated keys are no error, with [*] standing for any array index:
  // "actions_by_month", "items[*].last_values", "items[*].last_bulk_rows[*]"; "" is the top level.
  std::vector<std::string> last_key_wins;
};

[[nodiscard]] std::expected<nlohmann::json, JsonError> parse_strict_json(
    std::string_view text, const StrictJsonOptions& options = {});

}  // namespace nuvra
