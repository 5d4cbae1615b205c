#include "platform/engine_thread_spin.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/runtime/engine_thread_wait.h"
#include "core/runtime/log_line.h"

namespace nuvra {
namespace {

// Set beside the spin for the second start only, which takes both out again: a spin the user set
// stays, and passes on to the program's children as the rest of the user's environment does.
constexpr const char* spin_added_variable = "NUVRA_ENGINE_SPIN_ADDED";

// The kernel's name for this program's file, which stays valid even if the file was replaced since.
constexpr const char* own_program_file = "/proc/self/exe";

}  // namespace

void bound_engine_thread_spin(char** argv) {
  const std::string spin_variable(engine_spin_variable);
  const std::string spin_count(engine_spin_count);
  if (std::getenv(spin_added_variable) != nullptr) {
    ::unsetenv(spin_added_variable);
    if (const char* spin = std::getenv(spin_variable.c_str()); spin != nullptr && spin == spin_count)
      ::unsetenv(spin_variable.c_str());
    return;
  }
  if (std::getenv(spin_variable.c_str()) != nullptr ||
      std::getenv(std::string(engine_wait_policy_variable).c_str()) != nullptr) {
    return;
  }
  ::setenv(spin_variable.c_str(), spin_count.c_str(), 1);
  ::setenv(spin_added_variable, "1", 1);
  ::execv(own_program_file, argv);
  const int error = errno;
  ::unsetenv(spin_added_variable);
  ::unsetenv(spin_variable.c_str());
  write_log_line(stderr, std::string("[kovi] could not restart with a bounded thread spin, the engines' "
                                     "threads keep OpenMP's default wait: ") +
                             std::strerror(error));
}

}  // namespace nuvra
