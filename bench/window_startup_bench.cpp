// The desktop program's start as a user sees it: the time from the process's start until both windows
// are mapped and the first page has painted, and until both pages have painted. Each run starts the
// real nuvra-app, built as a development build (which reports these moments when
// NUVRA_STARTUP_MILESTONES is set), over a temporary data folder whose model files are empty stand-ins:
// nothing is downloaded and no model is loaded. Runs inside the test session:
//
//   scripts/ci-session build/bench/nuvra-window-startup-bench [runs]       (default 7)
//
// One run before the measured ones makes the data folder a returning user's and warms the file cache.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int default_runs = 7;
constexpr double run_limit_ms = 30'000;
constexpr std::string_view milestone_prefix = "[kovi] startup milestone: ";

double monotonic_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The moments of one start, in milliseconds from the process's start.
struct StartTimes {
  std::optional<double> bar_mapped, hub_mapped, bar_painted, hub_painted;

  bool complete() const { return bar_mapped && hub_mapped && bar_painted && hub_painted; }
  double both_mapped() const { return std::max(*bar_mapped, *hub_mapped); }
  double first_painted() const { return std::min(*bar_painted, *hub_painted); }
  double windows_and_first_page() const { return std::max(both_mapped(), first_painted()); }
  double both_painted() const { return std::max({*bar_painted, *hub_painted, both_mapped()}); }
};

// Reads "<title> <mapped|painted> at <ms> ms" into `times`.
void read_milestone(std::string_view line, double started_ms, StartTimes& times) {
  const std::size_t begin = line.find(milestone_prefix);
  if (begin == std::string_view::npos) return;
  const std::string rest(line.substr(begin + milestone_prefix.size()));
  char title[32] = {};
  char milestone[16] = {};
  double at = 0;
  if (std::sscanf(rest.c_str(), "%31s %15s at %lf ms", title, milestone, &at) != 3) return;
  const std::string_view window(title);
  const std::string_view what(milestone);
  std::optional<double>* slot = nullptr;
  if (window == "KoviBar") slot = what == "mapped" ? &times.bar_mapped : &times.bar_painted;
  if (window == "Nuvra") slot = what == "mapped" ? &times.hub_mapped : &times.hub_painted;
  if (slot != nullptr && !*slot) *slot = at - started_ms;
}

// A data folder whose catalogue models are empty files: the launch downloads none and loads none.
void prepare_local_app_data(const std::filesystem::path& local_app_data) {
  const std::filesystem::path models = local_app_data / "com.nuvra.nuvra" / "models";
  std::filesystem::create_directories(models);
  for (const char* name : {"ggml-base.bin", "ggml-small.bin", "qwen3-0.6b-instruct-q4_k_m.gguf"})
    std::ofstream(models / name).flush();
}

// One start of the program, ended once its windows and pages are up; none when it failed.
std::optional<StartTimes> one_run(const std::filesystem::path& local_app_data) {
  int ends[2];
  if (::pipe(ends) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment{"LOCALAPPDATA=" + local_app_data.string(),
                                       "NUVRA_STARTUP_MILESTONES=1", "NUVRA_LANGUAGE_OVERRIDE=en"};
  for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
  std::vector<char*> env;
  for (auto& variable : environment) env.push_back(variable.data());
  env.push_back(nullptr);
  std::string program = NUVRA_APP;
  char* argv[] = {program.data(), nullptr};

  pid_t child = -1;
  const double started_ms = monotonic_ms();
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (spawned != 0) {
    ::close(ends[0]);
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    return std::nullopt;
  }

  StartTimes times;
  std::string pending;
  std::string output;
  while (!times.complete()) {
    const double left = run_limit_ms - (monotonic_ms() - started_ms);
    pollfd ready{ends[0], POLLIN, 0};
    if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) != 1) break;
    char buffer[4096];
    const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
    if (count <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(count));
    for (std::size_t newline; (newline = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      output += line + '\n';
      read_milestone(line, started_ms, times);
    }
  }
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  ::close(ends[0]);
  if (!times.complete()) {
    std::fprintf(stderr,
                 "the program did not report its windows and pages within %.0f s (a development build, "
                 "inside scripts/ci-session?); its output:\n%s",
                 run_limit_ms / 1e3, output.c_str());
    return std::nullopt;
  }
  return times;
}

struct Summary {
  double min, median, max;
};

Summary summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

void print_row(const char* name, const std::vector<StartTimes>& runs, double (*pick)(const StartTimes&)) {
  std::vector<double> values;
  for (const StartTimes& run : runs) values.push_back(pick(run));
  const Summary summary = summarise(values);
  std::printf("  %-44s median %7.1f ms   min %7.1f   max %7.1f\n", name, summary.median, summary.min,
              summary.max);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : default_runs;
  if (runs < 1 || std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "usage: scripts/ci-session %s [runs]\n", argv[0]);
    return 2;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-window-bench-XXXXXX").native();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path local_app_data = pattern;
  prepare_local_app_data(local_app_data);

  std::vector<StartTimes> measured;
  int status = 0;
  for (int i = 0; i <= runs; ++i) {
    const auto times = one_run(local_app_data);
    if (!times) {
      status = 1;
      break;
    }
    if (i > 0) measured.push_back(*times);
  }
  if (status == 0) {
    std::printf("nuvra-app start on %u processors, %d runs (after one unmeasured run), from process start:\n",
                std::max(1u, static_cast<unsigned>(::sysconf(_SC_NPROCESSORS_ONLN))), runs);
    print_row("bar window mapped", measured, [](const StartTimes& t) { return *t.bar_mapped; });
    print_row("hub window mapped", measured, [](const StartTimes& t) { return *t.hub_mapped; });
    print_row("bar page painted", measured, [](const StartTimes& t) { return *t.bar_painted; });
    print_row("hub page painted", measured, [](const StartTimes& t) { return *t.hub_painted; });
    print_row("both windows mapped, first page painted", measured,
              [](const StartTimes& t) { return t.windows_and_first_page(); });
    print_row("both windows mapped, both pages painted", measured,
              [](const StartTimes& t) { return t.both_painted(); });
  }
  std::error_code ignored;
  std::filesystem::remove_all(local_app_data, ignored);
  return status;
}
