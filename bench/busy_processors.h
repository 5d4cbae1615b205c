#pragma once

#include <sys/types.h>

#include <cstddef>
#include <vector>

namespace nuvra::bench {

// Every processor this process may run on kept busy by another program: one spinning child process
// per processor of its affinity mask, from construction until destruction, as on a machine that
// compiles, renders or holds a video call while its user dictates. The children are ordinary
// processes at the default priority, ended with SIGKILL and collected at the end.
class BusyProcessors {
 public:
  BusyProcessors();
  ~BusyProcessors();
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;

  std::size_t count() const { return spinners_.size(); }

 private:
  std::vector<pid_t> spinners_;
};

}  // namespace nuvra::bench
