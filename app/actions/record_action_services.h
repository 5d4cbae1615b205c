#pragma once

#include <cstdio>

#include "app/dictation/synthetic_keyboard.h"
#include "app/records/personal_records.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/foreground_app.h"

namespace nuvra {

// What the pull-up lists and the clip reach, wired once by start-up. Both run on the thread of the
// voice or typed command.
struct RecordActionServices {
  EventSink& windows;             // the application handle
  SyntheticKeyboard& keyboard;    // the selection a clip takes
  ForegroundApp& foreground_app;  // labels a clip in the history
  const Clock& clock;
  PersonalRecords& records;  // tasks, notes, statistics
  bool spanish = false;      // the interface language fixed at start-up
  std::FILE* log = stderr;
};

}  // namespace nuvra
