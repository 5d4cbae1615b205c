#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// How a child process ended: the status it returned, or the signal that ended it.
struct ProcessExit {
  std::optional<int> exit_code;
  std::optional<int> signal;

  friend bool operator==(const ProcessExit&, const ProcessExit&) = default;
};

// A pipe operation that did not complete: nothing moved within the wait, or the system refused.
struct PipeError {
  enum class Kind { TimedOut, Failed };
  Kind kind = Kind::Failed;
  std::string text;  // the system's description of a failure; empty for a time-out
};

// A program started with its standard input and output connected to us. Every wait is bounded by
// the caller, so a child that stops reading or answering never holds a thread for longer than it
// allows. One thread at a time may use an object.
class ChildProcess {
 public:
  // Ends a child that is still running and collects it.
  virtual ~ChildProcess() = default;

  // Writes the first bytes of `bytes` to the child's standard input, waiting at most `wait_ms` for
  // room in the pipe; answers how many it took (at least one for non-empty bytes). A child that has
  // closed its input fails the write; it never raises a signal in our process.
  [[nodiscard]] virtual std::expected<std::size_t, PipeError> write_input(std::string_view bytes,
                                                                          std::uint64_t wait_ms) = 0;
  // Reads what the child has written to its standard output, at most buffer.size() bytes, waiting
  // at most `wait_ms` for any; 0 means the output has ended.
  [[nodiscard]] virtual std::expected<std::size_t, PipeError> read_output(std::span<char> buffer,
                                                                          std::uint64_t wait_ms) = 0;
  // How the child ended, once it has; waits at most `wait_ms` for that (0 only looks). Looking never
  // disturbs a running child.
  virtual std::optional<ProcessExit> exit_status(std::uint64_t wait_ms) = 0;
  // Ends the child at once if it still runs, collects it and closes the pipes. Safe to repeat.
  virtual void terminate() = 0;
};

// What to start. The arguments go to the program as they are, never through a command shell.
struct ProcessLaunch {
  std::filesystem::path executable;
  std::vector<std::string> arguments;  // after the program's own name
  // Standard error is appended to this file, which is created (owner-only) when missing.
  std::filesystem::path error_log;
  // Set in the child's environment on top of ours, "NAME=value" each; a variable of ours with the
  // same name is left out.
  std::vector<std::string> environment = {};
};

// A program started on its own, for good: it shares no pipe with us and outlives this process.
struct DetachedLaunch {
  std::filesystem::path executable;
  std::vector<std::string> arguments;    // after the program's own name
  std::vector<std::string> environment;  // its whole environment, one "NAME=value" each
};

struct LaunchedProcess {
  std::unique_ptr<ChildProcess> process;
  // Why the error log could not be opened; the child's standard error then goes nowhere.
  std::optional<std::string> error_log_failure;
};

// Starts child processes with piped standard input and output, no console window and the
// environment of this process, with the launch's additions.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // The error describes why nothing was started; a failed start leaves no process behind.
  [[nodiscard]] virtual std::expected<LaunchedProcess, std::string> launch(const ProcessLaunch& launch) = 0;
  // Starts the program in a session of its own and lets it go; it is never waited for. The error
  // describes why nothing was started.
  [[nodiscard]] virtual std::expected<void, std::string> launch_detached(const DetachedLaunch& launch) = 0;
};

// The file of the program that is running now; empty when the system cannot tell. Each platform's
// half defines it: programs ask it and hand the answer to the libraries.
std::filesystem::path own_executable_path();

}  // namespace nuvra
