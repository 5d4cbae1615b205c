/*
 * Formats a reply as one line of JSON, then writes and flushes it. Line feeds inside the strings
 * are escaped, so the only raw one is at the end and a client can split replies on it.
 */
#include "reply_writer.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace nuvra {

namespace {

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

std::string format_reply(std::string_view text, const std::optional<std::string>& error) {
  std::string line = "{\"text\":";
  append_json_string(line, text);
  if (error) {
    line += ",\"error\":";
    append_json_string(line, *error);
  }
  line += "}\n";
  return line;
}

std::expected<void, std::string> write_reply(std::FILE* output, std::string_view text,
                                             const std::optional<std::string>& error) {
  const std::string line = format_reply(text, error);
  // A short write skips the flush and is reported the same way as a failed one.
  if (std::fwrite(line.data(), 1, line.size(), output) != line.size() || std::fflush(output) != 0) {
    return std::unexpected(
        fmt::format("failed to write a reply to standard output: {}", std::strerror(errno)));
  }
  return {};
}

}  // namespace nuvra
