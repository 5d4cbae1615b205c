/*
 * Turns a JsonError into one line of text, its form chosen by whether a byte offset and a path are
 * present.
 */
#include "core/json/json_error.h"

#include <fmt/format.h>

namespace nuvra {

std::string json_error_text(const JsonError& error) {
  if (error.offset) {
    if (error.path.empty()) return fmt::format("byte {}: {}", *error.offset, error.message);
    return fmt::format("{} (byte {}): {}", error.path, *error.offset, error.message);
  }
  return fmt::format("{}: {}", error.path.empty() ? "top level" : error.path, error.message);
}

}  // namespace nuvra
