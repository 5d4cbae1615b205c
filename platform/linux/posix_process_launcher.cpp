/*
 * Starts programs and, for attached ones, keeps a handle for talking to the child and ending it.
 * `launch` makes two pipes, gives the child one end of each as stdin and stdout, and moves the
 * other ends with the pid into a PosixChildProcess. Reads and writes there first wait in
 * `wait_for` and report failures as values. The child's end is recorded once, in `exit_`, and the
 * pid must not be used after that. `launch_detached` keeps no handle.
 */
#include "platform/linux/posix_process_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "core/runtime/file_descriptor.h"

namespace nuvra {

namespace {

std::string error_text(int error) { return std::generic_category().message(error); }

struct Pipe {
  FileDescriptor read_end;
  FileDescriptor write_end;
};

[[nodiscard]] std::expected<Pipe, std::string> make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected("pipe: " + error_text(errno));
  return Pipe{FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

bool set_non_blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits for `events` on `fd` for at most `wait_ms`; false when the time ran out. Interrupted waits
// go on with what is left of the time.
[[nodiscard]] std::expected<bool, PipeError> wait_for(int fd, short events, std::uint64_t wait_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // poll takes an int, so a long wait is cut to INT_MAX and the loop goes round again. Rounding
    // down can leave 0 with, say, 0.4 ms to go; poll then returns at once and the clock decides
    // below.
    const int timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, timeout);
    // Also true when poll reports a hang-up or an error that was not asked for; the read or write
    // that follows then finds out which.
    if (ready > 0) return true;
    if (ready == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      continue;
    }
    if (errno != EINTR) return std::unexpected(PipeError{PipeError::Kind::Failed, error_text(errno)});
  }
}

// write() to a pipe whose reader has gone raises SIGPIPE, which would end the whole program. The
// signal is blocked for this thread around the write, and one that the write raised is taken back
// before the old mask returns.
ssize_t write_without_sigpipe(int fd, std::string_view bytes) {
  sigset_t pipe_signal, old_mask, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  sigpending(&pending);
  // A SIGPIPE that was already waiting is not from this write and must stay pending, so it is
  // noted before the write.
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  // The signal calls below may change errno, and the caller decides by it whether to retry.
  const int write_error = errno;
  if (written < 0 && write_error == EPIPE && !was_pending) {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = write_error;
  return written;
}

// A status fills one field: exit(3) gives exit_code 3, death by SIGKILL gives signal 9.
ProcessExit exit_from_status(int status) {
  ProcessExit exit;
  if (WIFEXITED(status)) exit.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
  return exit;
}

// Owns the child and our two pipe ends. Destroying it kills a child that still runs and waits for
// it, so no zombie stays behind.
class PosixChildProcess final : public ChildProcess {
 public:
  PosixChildProcess(pid_t pid, FileDescriptor input, FileDescriptor output)
      : pid_(pid), input_(std::move(input)), output_(std::move(output)) {}
  ~PosixChildProcess() override { terminate(); }

  [[nodiscard]] std::expected<std::size_t, PipeError> write_input(std::string_view bytes,
                                                                  std::uint64_t wait_ms) override {
    if (bytes.empty()) return 0;
    if (input_.get() < 0) return std::unexpected(PipeError{PipeError::Kind::Failed, error_text(EBADF)});
    for (;;) {
      const auto ready = wait_for(input_.get(), POLLOUT, wait_ms);
      if (!ready) return std::unexpected(ready.error());
      if (!*ready) return std::unexpected(PipeError{PipeError::Kind::TimedOut, {}});
      const ssize_t written = write_without_sigpipe(input_.get(), bytes);
      // The pipe is non-blocking, so this can be fewer bytes than were given; the caller must send
      // the rest.
      if (written >= 0) return static_cast<std::size_t>(written);
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::unexpected(PipeError{PipeError::Kind::Failed, error_text(errno)});
    }
  }

  [[nodiscard]] std::expected<std::size_t, PipeError> read_output(std::span<char> buffer,
                                                                  std::uint64_t wait_ms) override {
    if (output_.get() < 0) return std::unexpected(PipeError{PipeError::Kind::Failed, error_text(EBADF)});
    for (;;) {
      const auto ready = wait_for(output_.get(), POLLIN, wait_ms);
      if (!ready) return std::unexpected(ready.error());
      if (!*ready) return std::unexpected(PipeError{PipeError::Kind::TimedOut, {}});
      const ssize_t count = ::read(output_.get(), buffer.data(), buffer.size());
      // For a non-empty buffer, 0 means the end of the output: no process holds the write end any
      // more.
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::unexpected(PipeError{PipeError::Kind::Failed, error_text(errno)});
    }
  }

  std::optional<ProcessExit> exit_status(std::uint64_t wait_ms) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (!exit_) {
      collect(WNOHANG);
      // Checked after collecting, so a wait of 0 ms still asks once. An empty result means the
      // child is still running.
      if (exit_ || std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return exit_;
  }

  void terminate() override {
    input_.reset();
    output_.reset();
    // A second call stops here. A pid of 0 or below must not reach kill, which would take it for a
    // process group or for all processes.
    if (exit_ || pid_ <= 0) return;
    // If the child was already collected elsewhere, its pid may belong to a new process; this call
    // finds that out and the kill is skipped.
    collect(WNOHANG);
    if (!exit_) {
      ::kill(pid_, SIGKILL);
      collect(0);
    }
  }

 private:
  void collect(int options) {
    int status = 0;
    pid_t collected;
    do {
      collected = ::waitpid(pid_, &status, options);
    } while (collected < 0 && errno == EINTR);
    if (collected == pid_) {
      exit_ = exit_from_status(status);
    } else if (collected < 0) {
      // Someone else collected it (or it was never ours): nothing is left to wait for.
      exit_ = ProcessExit{};
    }
  }

  pid_t pid_;
  FileDescriptor input_;
  FileDescriptor output_;
  std::optional<ProcessExit> exit_;
};

// The program's path followed by its arguments.
std::vector<std::string> argument_vector(const std::filesystem::path& executable,
                                         const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{executable.native()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  return texts;
}

// The null-terminated array of C strings that exec takes; `texts` must outlive it.
std::vector<char*> c_string_vector(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// `PATH=/usr/bin` gives `PATH`; an entry without `=` is returned whole, since substr cuts npos to
// the length.
std::string_view variable_name(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Our environment with `additions` set on top of it.
std::vector<std::string> environment_with(const std::vector<std::string>& additions) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view name = variable_name(*entry);
    const bool replaced = std::ranges::any_of(
        additions, [&](const std::string& addition) { return variable_name(addition) == name; });
    // Our `LANG=C` is left out when the additions hold `LANG=de`, so the child does not find our
    // value ahead of the new one.
    if (!replaced) entries.emplace_back(*entry);
  }
  entries.insert(entries.end(), additions.begin(), additions.end());
  return entries;
}

}  // namespace

std::expected<LaunchedProcess, std::string> PosixProcessLauncher::launch(const ProcessLaunch& launch) {
  auto input = make_pipe();
  if (!input) return std::unexpected(input.error());
  auto output = make_pipe();
  if (!output) return std::unexpected(output.error());

  LaunchedProcess launched;
  FileDescriptor error_log(
      ::open(launch.error_log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
  if (error_log.get() < 0) {
    // An unusable log does not stop the launch: the caller gets the reason along with the process,
    // and stderr goes to /dev/null.
    launched.error_log_failure = error_text(errno);
    error_log = FileDescriptor(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (error_log.get() < 0) return std::unexpected("/dev/null: " + error_text(errno));
  }
  // Only our ends change: the two ends of a pipe have separate status flags, so the child sees
  // ordinary blocking stdin and stdout.
  if (!set_non_blocking(input->write_end.get()) || !set_non_blocking(output->read_end.get()))
    return std::unexpected("fcntl: " + error_text(errno));

  std::vector<std::string> argv_text = argument_vector(launch.executable, launch.arguments);
  std::vector<char*> argv = c_string_vector(argv_text);
  std::vector<std::string> environment_text;
  std::vector<char*> environment;
  if (!launch.environment.empty()) {
    environment_text = environment_with(launch.environment);
    environment = c_string_vector(environment_text);
  }

  posix_spawn_file_actions_t actions;
  if (const int failed = posix_spawn_file_actions_init(&actions); failed != 0)
    return std::unexpected(error_text(failed));
  // dup2 clears close-on-exec on the copies, so the child keeps 0, 1 and 2 while the descriptors
  // they came from close at exec.
  posix_spawn_file_actions_adddup2(&actions, input->read_end.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output->write_end.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error_log.get(), STDERR_FILENO);
  pid_t pid = -1;
  // glibc reports a program that cannot be executed as the result of posix_spawn itself.
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                                    environment.empty() ? environ : environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::unexpected(error_text(spawned));

  // Only our ends move on. The child's ends go with `input` and `output` on return; if we kept the
  // output's write end open, read_output would not see the end.
  launched.process =
      std::make_unique<PosixChildProcess>(pid, std::move(input->write_end), std::move(output->read_end));
  return launched;
}

// Here `launch.environment` is the whole environment, not additions: an empty list starts the
// program with no variables. stdin, stdout and stderr are inherited, and the pid is dropped, so
// the caller gets nothing to wait for or end the program with.
std::expected<void, std::string> PosixProcessLauncher::launch_detached(const DetachedLaunch& launch) {
  std::vector<std::string> argv_text = argument_vector(launch.executable, launch.arguments);
  std::vector<char*> argv = c_string_vector(argv_text);
  std::vector<std::string> environment_text = launch.environment;
  std::vector<char*> environment = c_string_vector(environment_text);

  posix_spawnattr_t attributes;
  if (const int failed = posix_spawnattr_init(&attributes); failed != 0)
    return std::unexpected(error_text(failed));
  // A session of its own: the terminal or session leader this process leaves behind cannot end it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environment.data());
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return std::unexpected(error_text(spawned));
  return {};
}

// The kernel's link names the running file whatever argv[0] says; an empty path means it could not
// be read.
std::filesystem::path own_executable_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace nuvra
