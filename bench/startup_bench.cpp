// The time from the program's start to "every store open and every thread started": a fresh process
// runs the start-up routine over a data folder that holds a long statistics history (20,000 dictations)
// and a hundred notes, and says how long it took from the moment its parent started it. The speech model
// is not there, so its load fails at once and nothing waits for it. Each run is a new process: the data
// key and the stores are filled once per process.
//
//   build/bench/nuvra-startup-bench [runs]       (default 15)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/diagnostics/crash_report_upload.h"
#include "app/program/startup_routine.h"
#include "bench/stats_history.h"
#include "bench/store_bench_files.h"
#include "core/crypto/data_key.h"
#include "core/records/note_store.h"
#include "core/records/settings_store.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/text/base64.h"
#include "platform/fake/fake_autostart.h"
#include "platform/fake/fake_credential_store.h"
#include "platform/instance_lock.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/system_clock.h"

namespace {

using namespace nuvra;

constexpr std::size_t note_count = 100;

std::uint64_t monotonic_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

DataKey bench_key() {
  DataKey::Bytes bytes;
  bytes.fill(0x42);
  return DataKey(bytes);
}

// The data folder of a long-time user: LOCALAPPDATA's folder holds the settings, the history and the notes.
std::filesystem::path prepare_data_folder(const std::filesystem::path& local_app_data) {
  const std::filesystem::path folder = local_app_data / std::string(application_identifier);
  set_data_key(bench_key());
  auto saved = save_settings_store(default_settings(), folder / settings_file_name);
  if (saved) saved = save_json_store(stats_store, bench::long_history(), folder / stats_file_name);
  NoteStore notes = default_note_store();
  for (std::size_t i = 0; i < note_count; ++i)
    (void)add_note_record(
        notes, "Ideas para la reunión del lunes: presupuesto, calendario y equipo. " + std::to_string(i),
        1'700'000'000 + i);
  if (saved) saved = save_json_store(notes_store, notes, folder / notes_file_name);
  if (!saved) {
    std::fprintf(stderr, "could not write the data folder\n");
    std::exit(1);
  }
  return folder;
}

// One start in this process; prints the milliseconds since `started_ns` and ends the process.
[[noreturn]] void run_child(std::uint64_t started_ns) {
  SystemClock clock;
  test::FakeCredentialStore credentials;
  const DataKey key = bench_key();
  credentials.put({std::string(application_identifier), "local-data-key"},
                  encode_base64(ByteView(key.bytes().data(), key.bytes().size())));
  test::FakeAutostart autostart;
  PosixProcessLauncher processes;
  ApplicationHandle app;
  ProgramState state({clock, credentials, autostart, processes, app, own_executable_path(), user_data_dir});

  static std::optional<InstanceLock> instance_lock;
  StartupServices services;
  services.claim_instance = [&clock](const std::filesystem::path& data_folder) {
    return claim_instance(
        {.take_lock = [&] { return take_data_folder_lock(instance_lock, data_folder, clock); },
         .show_running_copy = {},
         .clock = clock});
  };
  services.exit_program = [] { std::_Exit(0); };
  services.upload_crash_reports = [](bool send) { crash_report_upload(send); };
  services.log = std::fopen("/dev/null", "w");
  run_startup(state, services);

  const std::uint64_t elapsed_ns = monotonic_ns() - started_ns;
  std::printf("%.1f\n", static_cast<double>(elapsed_ns) / 1e6);
  std::fflush(stdout);
  std::_Exit(0);
}

// Starts this program as a child and reads the milliseconds it reports.
std::optional<double> one_run(const std::filesystem::path& local_app_data) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return std::nullopt;
  const std::string started = std::to_string(monotonic_ns());
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    // The engine's own lines (the model it does not find) are not the measurement.
    if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    ::setenv("LOCALAPPDATA", local_app_data.c_str(), 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").native();
    ::execl(self.c_str(), self.c_str(), "--child", started.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(pipe_ends[1]);
  std::string output;
  char buffer[64];
  for (ssize_t count; (count = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, count);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty()) return std::nullopt;
  return std::stod(output);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") run_child(std::stoull(argv[2]));
  const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  const std::filesystem::path local_app_data = nuvra::bench::bench_folder();
  prepare_data_folder(local_app_data);

  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto time = one_run(local_app_data);
    if (!time) {
      std::fprintf(stderr, "run %d failed\n", i + 1);
      return 1;
    }
    times.push_back(*time);
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "start-up to every store open and every thread started, %d runs: min %.1f ms, median %.1f ms, max %.1f "
      "ms\n",
      runs, times.front(), times[times.size() / 2], times.back());
  std::error_code ignored;
  std::filesystem::remove_all(local_app_data, ignored);
  return 0;
}
