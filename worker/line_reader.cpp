/*
 * Splits a byte source into lines while holding little more than one line and one chunk. read_more
 * appends chunks to buffered_, next_line cuts lines off its front, and bytes after a line feed
 * wait there for the next call. Once the source reports 0 bytes, input_ended_ is set and it is not
 * called again.
 */
#include "worker/line_reader.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {

namespace {

constexpr std::size_t read_chunk_bytes = 64 * 1024;

}  // namespace

LineReader::LineReader(int fd)
    : LineReader([fd](std::span<char> buffer) -> std::expected<std::size_t, std::string> {
        while (true) {
          const ssize_t count = ::read(fd, buffer.data(), buffer.size());
          if (count >= 0) return static_cast<std::size_t>(count);
          // A signal that interrupts the read is no failure, so the read is repeated.
          if (errno != EINTR)
            return std::unexpected(std::string("failed to read standard input: ") + std::strerror(errno));
        }
      }) {}

LineReader::LineReader(Source source, std::size_t max_line_bytes)
    : source_(std::move(source)), max_line_bytes_(max_line_bytes) {}

std::expected<bool, std::string> LineReader::read_more() {
  std::array<char, read_chunk_bytes> chunk;
  const auto count = source_(chunk);
  if (!count) return std::unexpected(count.error());
  if (*count == 0) {
    input_ended_ = true;
    return false;
  }
  buffered_.append(chunk.data(), *count);
  return true;
}

std::expected<void, std::string> LineReader::drop_rest_of_line() {
  while (true) {
    const auto end = buffered_.find('\n');
    if (end != std::string::npos) {
      buffered_.erase(0, end + 1);
      return {};
    }
    // The buffer is emptied before each further read, so a long line does not pile up.
    buffered_.clear();
    if (input_ended_) return {};
    if (auto more = read_more(); !more) return std::unexpected(more.error());
  }
}

std::expected<std::optional<InputLine>, std::string> LineReader::next_line() {
  std::size_t searched = 0;
  while (true) {
    // Bytes before searched are known to hold no line feed, so earlier chunks are not scanned
    // again.
    const auto end = buffered_.find('\n', searched);
    const std::size_t length = end == std::string::npos ? buffered_.size() : end;
    // Without a line feed, length is what has arrived so far, so an overlong line is caught before
    // its end; one of exactly the limit passes.
    if (length > max_line_bytes_) {
      if (auto dropped = drop_rest_of_line(); !dropped) return std::unexpected(dropped.error());
      return InputLine{{}, true};
    }
    if (end != std::string::npos || (input_ended_ && !buffered_.empty())) {
      const std::size_t taken = end == std::string::npos ? buffered_.size() : end + 1;
      InputLine line{buffered_.substr(0, taken), false};
      buffered_.erase(0, taken);
      if (!is_well_formed_utf8(line.bytes)) return std::unexpected("standard input is not valid UTF-8");
      return line;
    }
    if (input_ended_) return std::nullopt;
    searched = buffered_.size();
    if (auto more = read_more(); !more) return std::unexpected(more.error());
  }
}

std::string_view request_text(std::string_view line) {
  // The line feed goes first, since the carriage return is only found as the last byte.
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return trim_white_space(line);
}

}  // namespace nuvra
