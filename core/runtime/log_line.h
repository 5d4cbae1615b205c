#pragma once

#include <cstdio>
#include <string_view>

namespace nuvra {

// Writes one log line (the line feed is added) to `log`, normally standard error. A log that cannot
// be written to (a full disk, a closed pipe) is ignored: a lost log line never stops the work it
// reports on, and it may be written from places where nothing may throw (an audio callback, the
// last words of a fatal error).
void write_log_line(std::FILE* log, std::string_view line);

}  // namespace nuvra
