#pragma once

#include <mutex>

namespace nuvra {

// What the start and stop of a long recording and the reset of the recordings store share, one per
// process. `lock` is held for the whole of a start, for a stop up to its encryption step and for the
// whole of a reset, so none of them overlap. Lock order: `lock` before the recording slot's and the
// recordings store's mutexes.
struct RecordingControl {
  std::mutex lock;
  bool recording_active = false;  // guarded by `lock`: a recording has started and not yet stopped
};

}  // namespace nuvra
