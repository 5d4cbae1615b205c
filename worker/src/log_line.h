#pragma once

#include <cstdio>
#include <string_view>

namespace nuvra {

// Writes one log line (the line feed is added) to `log`, the worker's standard error. A log that
// cannot be written to (a full disk, a closed pipe) is ignored: only standard input and output
// decide whether the worker carries on.
void write_log_line(std::FILE* log, std::string_view line);

}  // namespace nuvra
