/*
 * Starts the worker as a child process with pipes on its standard streams and collects what it
 * writes. run_worker prepares the arguments and environment, spawns the child, then moves input,
 * output and log in one poll loop and waits for the exit status only after both output streams
 * have ended. The methods of WorkerRun cut the collected text into lines, and timing_field takes
 * single values out of them.
 */
#include "worker/tests/worker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace nuvra {

namespace {

// Splits at line feeds only, so a carriage return stays in its line. "a\n\nb" gives "a", "" and
// "b"; a final line feed adds no empty line.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Reads errno, so it suits only calls that set it, and nothing may come between the call and this
// check.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

std::vector<std::string> WorkerRun::replies() const { return split_lines(output); }

std::vector<std::string> WorkerRun::timing_lines() const {
  std::vector<std::string> lines;
  for (auto& line : split_lines(log)) {
    if (line.starts_with("[llm-timing ")) lines.push_back(line);
  }
  return lines;
}

WorkerRun run_worker(const std::vector<std::string>& arguments, const std::string& input,
                     const std::optional<std::string>& model_variable, WorkerLog log) {
  // A worker that stops reading must not kill the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    // The inherited entry goes even when a new value follows, so the child never sees two. The "="
    // in the prefix spares variables whose names merely begin the same way.
    if (!std::string_view(*variable).starts_with("KOVI_LLM_MODEL=")) environment.emplace_back(*variable);
  }
  if (model_variable) environment.push_back("KOVI_LLM_MODEL=" + *model_variable);
  std::vector<std::string> argv_strings = {NUVRA_LLM_WORKER};
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv, envp;
  // The pointers lead into the strings of argv_strings and environment, so neither vector may
  // change from here until the spawn.
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : environment) envp.push_back(s.data());
  envp.push_back(nullptr);

  int in[2], out[2], err[2];
  check(::pipe(in) == 0 && ::pipe(out) == 0 && ::pipe(err) == 0, "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (log == WorkerLog::FullDevice) {
    // The err pipe is then left without a writer once the parent closes its end, so the loop sees
    // its end at once and the log stays empty.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/full", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  }
  // File actions run in the order added, so the copies exist before the originals close. A child
  // that kept in[1] would hold its own input open and never see it end.
  for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // posix_spawn returns its error number instead of setting errno, so check does not fit here.
  if (spawned != 0) throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(spawned));

  WorkerRun run;
  std::size_t written = 0;
  int to_worker = in[1];
  if (input.empty()) {
    ::close(to_worker);
    to_worker = -1;
  }
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    // poll ignores negative descriptors, so a finished stream keeps its slot and the indexes below
    // stay fixed.
    pollfd fds[3] = {
        {out_open ? out[0] : -1, POLLIN, 0}, {err_open ? err[0] : -1, POLLIN, 0}, {to_worker, POLLOUT, 0}};
    check(::poll(fds, 3, -1) >= 0 || errno == EINTR, "poll");
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count <= 0) {
        (i == 0 ? out_open : err_open) = false;
      } else {
        (i == 0 ? run.output : run.log).append(buffer, static_cast<std::size_t>(count));
      }
    }
    if (to_worker >= 0 && fds[2].revents != 0) {
      const ssize_t count = ::write(to_worker, input.data() + written, input.size() - written);
      if (count > 0) written += static_cast<std::size_t>(count);
      // With SIGPIPE ignored, a worker that no longer reads shows up as a negative count; the rest
      // of the input is dropped.
      if (count < 0 || written == input.size()) {
        ::close(to_worker);
        to_worker = -1;
      }
    }
  }
  if (to_worker >= 0) ::close(to_worker);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  check(::waitpid(pid, &status, 0) == pid, "waitpid");
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string timing_field(const std::string& timing_line, const std::string& name) {
  // The leading space keeps "tokens" from matching inside "prompt_tokens=". The 2 added below
  // skips that space and the "=".
  const auto at = timing_line.find(" " + name + "=");
  if (at == std::string::npos) return "(no " + name + ")";
  const auto start = at + name.size() + 2;
  return timing_line.substr(start, timing_line.find_first_of(" ]", start) - start);
}

std::string text_reply(const std::string& escaped_text) { return "{\"text\":\"" + escaped_text + "\"}"; }

std::string error_reply(const std::string& escaped_error) {
  return "{\"text\":\"\",\"error\":\"" + escaped_error + "\"}";
}

}  // namespace nuvra
