#include "core/runtime/fatal.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

#include "core/runtime/log_line.h"

namespace nuvra {

void fatal(std::string_view message) {
  // Never throws: a standard error that cannot be written to must not keep the process alive.
  write_log_line(stderr, fmt::format("[kovi] fatal: {}", message));
  std::fflush(stderr);
  // No unwinding and no static destructors: other threads may hold locks they would need.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace nuvra
