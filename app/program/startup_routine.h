#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/program/instance_claim.h"
#include "app/program/program_state.h"
#include "core/runtime/thread_spawn.h"

namespace nuvra {

// What the start-up routine needs besides the program's state: how it starts threads, the bodies of
// the threads that other parts of the program own, and what a test watches.
struct StartupServices {
  // Starts one long-lived thread. The program's starts it detached (spawn_detached_thread); a thread
  // that cannot be started ends the process with "failed to spawn thread".
  std::function<void(std::string name, ThreadBody body)> start_thread = spawn_detached_thread;
  // Takes the data folder's instance lock for the life of the process (claim_instance); the lock
  // stays with the caller. Unset: the data folder counts as this copy's alone.
  std::function<InstanceClaim(const std::filesystem::path& data_folder)> claim_instance;
  // Ends the process at once with status 0: this copy is not needed.
  std::function<void()> exit_program;
  // The crash-report upload's body (crash_report_upload), given the crash_reporting_enabled setting.
  std::function<void(bool send)> upload_crash_reports;
  // The value of NUVRA_LANGUAGE_OVERRIDE when it is set.
  std::optional<std::string> language_override;
  // Creates the dictation engine's state (the gesture machine and everything it drives) once the
  // running language and the stores are in place, before any of the engine's threads starts.
  std::function<void()> create_dictation_engine;
  // The dictation engine's key threads: the 100 ms gesture tick, the keyboard hook's message loop and
  // the 15 ms key poll. Each is started when given.
  ThreadBody gesture_tick;
  ThreadBody keyboard_hook;
  ThreadBody key_poll;
  std::FILE* log = stderr;
  // Told each step's name as the step ends ("dictionary", "thread: reminder ticker", ...).
  std::function<void(std::string_view step)> on_step;
};

// Brings the program's process-wide state into being, once, on the main thread, before any window
// exists. When it returns every store is open in its handle, every hook is set, the first expiry and
// reminder passes have run and every long-lived thread runs. Data never stops it: a missing or
// damaged file or a missing data key leaves a store empty or locked with a notice the hub shows. A
// second copy of the program for the same data folder ends here with status 0; a copy that cannot
// take the folder's lock for another reason starts without it, and then leaves alone whatever files
// another copy may be writing (unfinished temporary files and recordings).
void run_startup(ProgramState& state, StartupServices& services);

}  // namespace nuvra
