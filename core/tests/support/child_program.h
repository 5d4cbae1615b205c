#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace nuvra::test {

// A program started for a test with its standard input and output on pipes, found on PATH; killed at
// the end unless it has ended by then.
class ChildProgram {
 public:
  // `environment`: variables set for the child besides this process's own.
  explicit ChildProgram(std::vector<std::string> argv, std::vector<std::string> environment = {}) {
    int input[2];
    int output[2];
    if (::pipe(input) != 0) return;
    if (::pipe(output) != 0) {
      ::close(input[0]);
      ::close(input[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
    std::vector<char*> env;
    for (std::string& variable : environment) env.push_back(variable.data());
    env.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
  }
  ~ChildProgram() {
    close_input();
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Everything it writes until it ends or `limit` passes.
  std::string read_output(std::chrono::milliseconds limit) { return read_until(limit, false).text; }
  // Its next line, without the line break; none when it ends or `limit` passes first.
  std::optional<std::string> read_line(std::chrono::milliseconds limit) {
    Read read = read_until(limit, true);
    if (!read.whole_line) return std::nullopt;
    return std::move(read.text);
  }

  // Ends its standard input, which asks some programs to end.
  void close_input() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // The exit status once it has ended within `limit`; 128 + the signal when one ended it.
  std::optional<int> wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_ && pid_ > 0) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }

 private:
  struct Read {
    std::string text;
    bool whole_line = false;
  };

  Read read_until(std::chrono::milliseconds limit, bool one_line) {
    Read read;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (char c = 0;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{output_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) != 1) return read;
      if (::read(output_, &c, 1) != 1) return read;
      if (one_line && c == '\n') {
        read.whole_line = true;
        return read;
      }
      read.text += c;
    }
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::optional<int> status_;
};

}  // namespace nuvra::test
