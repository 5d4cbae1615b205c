#pragma once

// Long recordings that an earlier run never finished: the program ended (a kill, a crash, a power cut)
// while one ran, so its WAV file's header still says that it holds nothing and no item lists it.

#include <cstdio>
#include <string>
#include <vector>

#include "core/documents/recording_control.h"
#include "core/documents/recording_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// The plain recording files of the recordings folder that no item names, in name order. Taken at
// start-up, before a recording of this run can start. None while the store is not open or is locked:
// its items are unknown then.
std::vector<std::string> unlisted_recording_files(StoreHandle<RecordingStore>& recordings);

// Makes each of the files a recording, as its stop would have: the header completed from the file's
// length, an item started at the time its name carries (the clock's time when the name's number does
// not fit) and lasting what the file holds, the file sealed. A file without one whole sample is
// removed; one in a layout that the program does not write is left as it is. Each outcome is logged.
// The control's lock is held while a file is completed and listed, so that neither a reset nor a
// recording's stop comes in between; the sealing follows without it, as at a stop.
void recover_unfinished_recordings(StoreHandle<RecordingStore>& recordings, RecordingControl& control,
                                   const std::vector<std::string>& file_names, const Clock& clock,
                                   FileOperations& files = system_file_operations(), std::FILE* log = stderr);

}  // namespace nuvra
