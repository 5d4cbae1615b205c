#pragma once

#include <functional>
#include <optional>
#include <string>

namespace nuvra {

// A panic is the unrecoverable-error path of one thread: an exception that escapes the body of a
// thread started by spawn_thread. The thread's body has unwound by the time the hook runs; the hook
// runs on that thread, after which the thread ends and the rest of the process goes on.
struct PanicInfo {
  std::string thread_name;
  // The exception's text (what() of a std::exception); none for any other thrown value.
  std::optional<std::string> message;
  // The hook runs where the failure arose, its stack still whole (fatal), not after an exception
  // unwound it.
  bool in_place = false;
};

using PanicHook = std::function<void(const PanicInfo&)>;

// Replaces the process-wide hook; the one before is dropped, not chained. An empty hook restores the
// default. The crash-report hook is installed once, first thing at start-up.
void set_panic_hook(PanicHook hook);

// Runs the installed hook, or the default when none is. Several threads may panic at once; the hook
// must guard what it shares. An exception escaping the hook itself is swallowed: nothing is left to
// report it to.
void run_panic_hook(const PanicInfo& info);

// Runs the installed hook only; false when none is installed. fatal's way to a crash report.
bool run_installed_panic_hook(const PanicInfo& info);

// Writes "[kovi] panic: " and a description of the panic as one line on the standard error stream,
// with the message redacted as reports have it (report_redaction.h).
void default_panic_hook(const PanicInfo& info);

}  // namespace nuvra
