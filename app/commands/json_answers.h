#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "core/json/json_writer.h"
#include "core/runtime/fatal.h"

namespace nuvra {

// The JSON texts the hub's commands answer with.

inline std::string null_json_answer() { return "null"; }

inline std::string bool_json_answer(bool value) { return value ? "true" : "false"; }

// The pages' compact form of a value built from records. The writer refuses only numbers that are not
// finite, which no record holds.
inline std::string compact_json_answer(const nlohmann::ordered_json& value) {
  auto text = write_json_compact(value);
  if (!text) fatal("a command's answer has no JSON form");
  return std::move(*text);
}

}  // namespace nuvra
