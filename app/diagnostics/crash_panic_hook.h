#pragma once

#include <optional>
#include <string>

#include "core/runtime/panic_hook.h"
#include "platform/clock.h"

namespace nuvra {

// Where a panic happened, as taken where it was raised (at the throw, before any unwinding): its
// source location "file:line" when known, and the stack in the full backtrace form, one frame a line
// ("  3: nuvra::Startup::run()") followed by its source line ("      at app/program/x.cpp:12").
struct PanicTrace {
  std::optional<std::string> location;
  std::string backtrace;
};

// The crash hook's report: writes "[kovi] panic: " and the panic's description on standard error
// first, then stores a pending crash report of kind "panic" for the next launch's upload, with the
// location, the program's own frames and their fingerprint, the redacted message, and the pipeline
// detail of the moment as its feature ("unknown" without one). A report that cannot be stored is lost
// silently; the line is already out.
void write_crash_report(const PanicInfo& info, const PanicTrace& trace, const Clock& clock);

}  // namespace nuvra
