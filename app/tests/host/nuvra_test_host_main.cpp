// The test host: the program's core behind the page bridge over HTTP on 127.0.0.1, for tests of the
// pages in a browser (command_host.h). Never part of the program.
//
//   nuvra-test-host [--data-folder DIR]
//
// Without --data-folder the data lives in a new temporary folder, removed at the end. Once it listens
// it writes one line on standard output, {"url": "http://127.0.0.1:<port>", "token": "<token>"}, and
// it runs until its standard input closes (its parent ended or let go of it) or it gets SIGTERM or
// SIGINT; it then ends with status 0. The core's own log lines go to standard error.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/tests/host/command_host.h"
#include "app/tests/host/host_program.h"
#include "core/json/json_writer.h"

namespace {

using namespace nuvra;
using namespace nuvra::test;

[[noreturn]] void stop_with(const std::string& reason) {
  std::fprintf(stderr, "nuvra-test-host: %s\n", reason.c_str());
  std::exit(1);
}

pthread_t main_thread;

void hand_on_to_main_thread(int signal) { pthread_kill(main_thread, signal); }

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path data_folder;
  bool own_folder = false;
  if (argc == 3 && std::string_view(argv[1]) == "--data-folder") {
    data_folder = argv[2];
  } else if (argc == 1) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-test-host-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) stop_with("cannot make a temporary folder");
    data_folder = pattern;
    own_folder = true;
  } else {
    std::fprintf(stderr, "usage: %s [--data-folder DIR]\n", argv[0]);
    return 2;
  }
  // The program's data folder is LOCALAPPDATA's.
  ::setenv("LOCALAPPDATA", data_folder.c_str(), 1);

  // Every thread started from here on leaves the end signals to the main thread's wait. A library
  // thread started before (the script engine starts one when it loads) may still take one sent to
  // the process: it hands it on to the main thread instead of ending the process there and then.
  main_thread = pthread_self();
  struct sigaction hand_on {};
  hand_on.sa_handler = hand_on_to_main_thread;
  sigemptyset(&hand_on.sa_mask);
  sigaction(SIGTERM, &hand_on, nullptr);
  sigaction(SIGINT, &hand_on, nullptr);
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);

  // Both live until the process ends: the core's threads never do.
  auto* events = new HostEvents;
  auto* program = new HostProgram(*events);
  auto token = new_host_token();
  if (!token) stop_with(token.error());
  auto host = CommandHost::start(
      {.on_call = [program](PageCall call,
                            PageCallReply reply) { program->dispatch(std::move(call), std::move(reply)); },
       .events = *events,
       .token = *token});
  if (!host) stop_with(host.error());

  std::string line = R"({"url":)";
  append_json_string(line, "http://127.0.0.1:" + std::to_string((*host)->port()));
  line += R"(,"token":)";
  append_json_string(line, *token);
  line += "}\n";
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);

  std::thread([] {
    char buffer[256];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    pthread_kill(main_thread, SIGTERM);
  }).detach();
  int signal = 0;
  sigwait(&ending, &signal);

  // No orderly stop: a call may still wait on the core, whose threads never end either.
  if (own_folder) {
    std::error_code ignored;
    std::filesystem::remove_all(data_folder, ignored);
  }
  std::fflush(stderr);
  std::_Exit(0);
}
