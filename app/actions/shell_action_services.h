#pragma once

#include <cstdio>

#include "platform/event_sink.h"
#include "platform/shell.h"

namespace nuvra {

// What the actions that open something in another program use: the shell, the windows for their
// status on the bar, the interface language and the log.
struct ShellActionServices {
  Shell& shell;
  EventSink& windows;
  bool spanish = false;  // the interface language fixed at start-up
  std::FILE* log = stderr;
};

}  // namespace nuvra
