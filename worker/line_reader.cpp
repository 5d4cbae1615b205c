#include "worker/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {

std::expected<std::optional<std::string>, std::string> LineReader::next_line() {
  std::size_t searched = 0;
  while (true) {
    const auto end = buffered_.find('\n', searched);
    if (end != std::string::npos || (input_ended_ && !buffered_.empty())) {
      const std::size_t length = end == std::string::npos ? buffered_.size() : end + 1;
      std::string line = buffered_.substr(0, length);
      buffered_.erase(0, length);
      if (!is_well_formed_utf8(line)) return std::unexpected("standard input is not valid UTF-8");
      return line;
    }
    if (input_ended_) return std::nullopt;
    searched = buffered_.size();
    char chunk[65536];
    const ssize_t count = ::read(fd_, chunk, sizeof chunk);
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::string("failed to read standard input: ") + std::strerror(errno));
    }
    if (count == 0) input_ended_ = true;
    buffered_.append(chunk, static_cast<std::size_t>(count));
  }
}

std::string_view request_text(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return trim_white_space(line);
}

}  // namespace nuvra
