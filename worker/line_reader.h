#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/local_model/worker_protocol.h"

namespace nuvra {

// One line of input: its bytes with the line feed (a last line without one as it is), or, for a
// line longer than the reader takes, nothing but that fact.
struct InputLine {
  std::string bytes;
  bool too_long = false;  // its bytes were read and dropped; `bytes` is empty
};

// Reads request lines from a file descriptor (the worker's standard input, a pipe) or another
// source of bytes. It never holds much more than one line of the longest length it takes: the rest
// of a longer line is read and dropped as it arrives.
class LineReader {
 public:
  // Reads up to `buffer.size()` bytes into `buffer`: how many, 0 at the end of input, or why the
  // read failed.
  using Source = std::function<std::expected<std::size_t, std::string>(std::span<char> buffer)>;

  explicit LineReader(int fd);
  // `max_line_bytes` counts a line's bytes before its line feed.
  explicit LineReader(Source source, std::size_t max_line_bytes = worker_request_line_max_bytes);

  // The next line, or none at the end of input. A read error or a line that is not well-formed
  // UTF-8 is an error: the protocol has no way to answer such a line. A line that is too long is
  // not looked at, so it is never such an error.
  [[nodiscard]] std::expected<std::optional<InputLine>, std::string> next_line();

 private:
  // Reads the next chunk onto the end of `buffered_`; false at the end of input.
  [[nodiscard]] std::expected<bool, std::string> read_more();
  // Drops the buffered bytes and everything read after them up to and including the next line feed.
  [[nodiscard]] std::expected<void, std::string> drop_rest_of_line();

  Source source_;
  std::size_t max_line_bytes_;
  std::string buffered_;
  bool input_ended_ = false;
};

// The request text of a line: without its line feed and one carriage return before it, and
// trimmed of Unicode white space. Empty for a blank line, which gets no reply.
std::string_view request_text(std::string_view line);

}  // namespace nuvra
