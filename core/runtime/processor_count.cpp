/*
 * Counts the processors in the process's affinity mask on Linux and asks the standard library
 * elsewhere.
 */
#include "core/runtime/processor_count.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <thread>

namespace nuvra {

int logical_processor_count() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  // Also reached when the system's mask is larger than cpu_set_t, which makes the call fail.
  return 4;
#else
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? static_cast<int>(count) : 4;
#endif
}

}  // namespace nuvra
