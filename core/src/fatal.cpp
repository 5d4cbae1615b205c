#include "fatal.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace nuvra {

void fatal(std::string_view message) {
  fmt::print(stderr, "[kovi] fatal: {}\n", message);
  std::fflush(stderr);
  // No unwinding and no static destructors: other threads may hold locks they would need.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace nuvra
