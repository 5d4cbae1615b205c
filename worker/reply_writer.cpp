/*
 * Builds each reply in full before any of it is written, then writes and flushes it in one step.
 */
#include "worker/reply_writer.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "core/json/json_writer.h"

namespace nuvra {

std::string format_reply(std::string_view text, const std::optional<std::string>& error) {
  std::string line = "{\"text\":";
  append_json_string(line, text);
  // The error key appears only when there is an error, while text is written either way.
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
  // The flush is tried only after the whole line was accepted; both failures share one error text.
  if (std::fwrite(line.data(), 1, line.size(), output) != line.size() || std::fflush(output) != 0) {
    return std::unexpected(
        fmt::format("failed to write a reply to standard output: {}", std::strerror(errno)));
  }
  return {};
}

}  // namespace nuvra
