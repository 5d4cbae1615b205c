/*
 * Tags a line and hands it to write_log_line, which puts it on standard error.
 */
#include "app/diagnostics/engine_log.h"

#include <fmt/format.h>

#include <cstdio>

#include "core/runtime/log_line.h"

namespace nuvra {

void write_engine_log_line(std::string_view line) {
  write_log_line(stderr, fmt::format("[kovi:win] {}", line));
}

}  // namespace nuvra
