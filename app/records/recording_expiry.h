#pragma once

// The expiry of long recordings: a sweep at start-up and every 300 s removes the recordings older
// than the recording_retention setting from the recordings store and then deletes their files.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "app/hooks/app_hooks.h"
#include "core/documents/recording_store.h"
#include "core/records/settings.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

inline constexpr std::uint64_t recording_expiry_period_ms = 300'000;

// The recording_retention setting of a fresh settings snapshot, in seconds; none for indefinite.
// Start-up sets the recording_retention_period hook to it.
std::optional<std::uint64_t> recording_retention_period(const std::function<Settings()>& settings_snapshot);

// One sweep. The period comes from the recording_retention_period hook (none, so nothing expires,
// while it is unset). Under the store's mutex, the items whose created_ts + period <= the clock's
// Unix time are taken out and the store is saved:
// - the save failed: the items go back at the end of the list, the store's write-failure notice
//   gives way to "couldn't persist expiry — deletion deferred to next sweep", and no file is
//   touched; the next sweep tries again;
// - it succeeded: with the store's mutex released, each item's file in the recordings folder is
//   deleted under its file's mutex (a failure, a missing file included, is ignored) and the file's
//   identity leaves the locked set with its notices.
// Files are deleted only after the store without them is on disk, so an interruption leaves an
// unlisted file rather than a listed recording without its audio. A stored file name that is not a
// recording file's (stored_recording_path) is never used as a path. Nothing while the handle is not
// filled.
void sweep_expired_recordings(StoreHandle<RecordingStore>& recordings, const Clock& clock,
                              const AppHooks& hooks, FileOperations& files = system_file_operations());

// The expiry thread's body: a sweep every 300 s, the first one period after the start. The program
// never stops it; a stop request ends it after the sweep during which it came.
void recording_expiry_thread(StoreHandle<RecordingStore>& recordings, Clock& clock, const AppHooks& hooks,
                             std::stop_token stop = {});

}  // namespace nuvra
