/*
 * Builds the path text and quoted excerpts that JSON errors show. Keys that cannot stand bare go
 * through the same quoting as message text, so a long key is cut there too.
 */
#include "core/json/json_path.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/text/utf8.h"

namespace nuvra {
namespace {

bool is_plain_name(std::string_view key) {
  // all_of holds for an empty key, so without the first test that key would add no name to the
  // path; it is written as [""].
  return !key.empty() && std::ranges::all_of(key, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

void append_json_path_key(std::string& path, std::string_view key) {
  if (is_plain_name(key)) {
    if (!path.empty()) path += '.';
    path += key;
  } else {
    path += '[';
    path += quote_json_text(key);
    path += ']';
  }
}

void append_json_path_index(std::string& path, std::size_t index) {
  fmt::format_to(std::back_inserter(path), "[{}]", index);
}

std::string quote_json_text(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  // A character counts only if it ends within the limit: with max_bytes 4, "abcé" takes 5 bytes
  // and keeps "abc".
  for (const Utf8Char& c : Utf8Chars(text)) {
    if (c.offset + c.size > max_bytes) break;
    end = c.offset + c.size;
  }
  const bool cut = end < text.size();
  std::string quoted = nlohmann::json(std::string(text.substr(0, end)))
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The dots go before the closing quote, giving "abc...".
  if (cut) quoted.insert(quoted.size() - 1, "...");
  return quoted;
}

}  // namespace nuvra
