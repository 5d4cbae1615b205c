#pragma once

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace nuvra::test {

// Starts a program from an argument vector, without a shell. Returns its pid, or -1.
inline pid_t start_program(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

// The program's exit status; -1 when a signal ended it or it cannot be waited for.
inline int wait_for_program(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program to its end and answers its exit status, -1 when it could not start.
inline int run_program(const std::vector<std::string>& argv) {
  const pid_t pid = start_program(argv);
  return pid < 0 ? -1 : wait_for_program(pid);
}

}  // namespace nuvra::test
