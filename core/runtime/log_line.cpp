/*
 * Sends text and line feed in one fwrite, and clears the stream's error state after a short write.
 */
#include "core/runtime/log_line.h"

#include <string>

namespace nuvra {

void write_log_line(std::FILE* log, std::string_view line) {
  std::string text(line);
  text += '\n';
  if (std::fwrite(text.data(), 1, text.size(), log) != text.size()) std::clearerr(log);
}

}  // namespace nuvra
