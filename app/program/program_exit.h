#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "app/records/long_recordings.h"
#include "core/runtime/thread_spawn.h"
#include "platform/clock.h"

namespace nuvra {

// How long a quit or a restart waits for a running long recording to be kept before the process ends.
inline constexpr std::uint64_t recording_keep_limit_ms = 10'000;

struct RecordingKeepServices {
  LongRecordings& recordings;
  Clock& clock;  // the wait's time and its pauses
  // The stop runs on a thread of its own, so that the wait can give up on it.
  std::function<void(std::string name, ThreadBody body)> start_thread = spawn_detached_thread;
  std::uint64_t limit_ms = recording_keep_limit_ms;
  std::FILE* log = stderr;
};

// Before the process ends for a quit or a restart: stops a long recording that runs and keeps it as
// its stop does (its item made, its file sealed; no transcription, which could not finish), waiting
// at most the limit. A stop that takes longer is logged and left to the end of the process: the next
// start completes the file and lists it. Answers whether the stop was over in time (also when no
// recording ran).
bool keep_running_recording(const RecordingKeepServices& services);

}  // namespace nuvra
