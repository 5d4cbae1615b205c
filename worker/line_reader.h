#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// Reads request lines from a file descriptor (the worker's standard input, a pipe).
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line with its line feed (a last line without one as it is), or none at the end of
  // input. A read error or a line that is not well-formed UTF-8 is an error: the protocol has no
  // way to answer such a line.
  [[nodiscard]] std::expected<std::optional<std::string>, std::string> next_line();

 private:
  int fd_;
  std::string buffered_;
  bool input_ended_ = false;
};

// The request text of a line: without its line feed and one carriage return before it, and
// trimmed of Unicode white space. Empty for a blank line, which gets no reply.
std::string_view request_text(std::string_view line);

}  // namespace nuvra
