/*
 * The constructor forks the spinners and keeps their pids, by which the destructor ends and reaps
 * them.
 */
#include "bench/busy_processors.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nuvra::bench {

BusyProcessors::BusyProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  for (int i = 0; i < CPU_COUNT(&allowed); ++i) {
    const pid_t child = fork();
    if (child == 0) {
      for (;;) benchmark::ClobberMemory();
    }
    // A failed fork returns -1 and is left out: kill would take that pid as every process it may
    // signal.
    if (child > 0) spinners_.push_back(child);
  }
}

BusyProcessors::~BusyProcessors() {
  for (const pid_t child : spinners_) kill(child, SIGKILL);
  for (const pid_t child : spinners_) waitpid(child, nullptr, 0);
}

}  // namespace nuvra::bench
