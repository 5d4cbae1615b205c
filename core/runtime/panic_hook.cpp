#include "core/runtime/panic_hook.h"
#include "core/runtime/log_line.h"
#include "core/runtime/report_redaction.h"

#include <fmt/format.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace nuvra {
namespace {

std::mutex hook_mutex;
PanicHook installed_hook;  // guarded by hook_mutex; empty means the default

}  // namespace

void set_panic_hook(PanicHook hook) {
  std::lock_guard lock(hook_mutex);
  installed_hook = std::move(hook);
}

void run_panic_hook(const PanicInfo& info) {
  PanicHook hook;
  {
    // A copy, so that a panicking thread never holds the lock while the hook runs.
    std::lock_guard lock(hook_mutex);
    hook = installed_hook;
  }
  try {
    if (hook) {
      hook(info);
    } else {
      default_panic_hook(info);
    }
  } catch (...) {
  }
}

bool run_installed_panic_hook(const PanicInfo& info) {
  PanicHook hook;
  {
    std::lock_guard lock(hook_mutex);
    hook = installed_hook;
  }
  if (!hook) return false;
  try {
    hook(info);
  } catch (...) {
  }
  return true;
}

void default_panic_hook(const PanicInfo& info) {
  if (info.message) {
    // An exception's text may quote what it failed on (a path, a key, a dictated text): it is logged
    // as a report would hold it.
    write_log_line(stderr, fmt::format("[kovi] panic: thread '{}' panicked: {}", info.thread_name,
                                       redact_for_report(*info.message)));
  } else {
    write_log_line(stderr, fmt::format("[kovi] panic: thread '{}' panicked with a value that is not text",
                                       info.thread_name));
  }
}

}  // namespace nuvra
