#include "core/runtime/fatal.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

#include "core/runtime/log_line.h"
#include "core/runtime/panic_hook.h"

namespace nuvra {

void fatal(std::string_view message) {
  // Never throws: a standard error that cannot be written to must not keep the process alive.
  write_log_line(stderr, fmt::format("[kovi] fatal: {}", message));
  std::fflush(stderr);
  // The program's crash hook writes its report here and ends the process itself.
  (void)run_installed_panic_hook(
      PanicInfo{.thread_name = "", .message = std::string(message), .in_place = true});
  // No unwinding and no static destructors: other threads may hold locks they would need.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace nuvra
