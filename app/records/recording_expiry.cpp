#include "app/records/recording_expiry.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/documents/recording_files.h"
#include "core/documents/recording_persistence.h"
#include "core/storage/file_names.h"
#include "core/stores/store_status.h"
#include "platform/periodic_loop.h"

namespace nuvra {
namespace {

// Takes the expired items out and saves, under the store's mutex. Answers the items whose files may
// now go: none when nothing expired or the save failed (the items are then back in the store).
std::vector<RecordingItem> take_out_expired(StoreHandle<RecordingStore>& recordings, const Clock& clock,
                                            std::optional<std::uint64_t> period) {
  auto access = recordings.access();
  if (!access) return {};
  std::vector<RecordingItem> expired =
      prune_expired_recordings(access->record(), clock.unix_seconds(), period);
  if (expired.empty()) return {};
  if (!save_recordings_file(*access)) {
    for (RecordingItem& item : expired) push_recording_item(access->record(), std::move(item));
    clear_write_failure_notices(recordings_store.name);
    add_store_notice(recordings_store.name, "couldn't persist expiry — deletion deferred to next sweep");
    return {};
  }
  return expired;
}

}  // namespace

std::optional<std::uint64_t> recording_retention_period(const std::function<Settings()>& settings_snapshot) {
  return recording_retention_seconds(settings_snapshot().recording_retention);
}

void sweep_expired_recordings(StoreHandle<RecordingStore>& recordings, const Clock& clock,
                              const AppHooks& hooks, FileOperations& files) {
  if (!recordings.is_initialized()) return;
  // Read before the store's mutex is taken: the hook takes the settings lock.
  const std::optional<std::uint64_t> period = hooks.recording_retention_period.run();
  const std::vector<RecordingItem> expired = take_out_expired(recordings, clock, period);

  const std::filesystem::path folder = recordings.data_folder() / recordings_folder_name;
  for (const RecordingItem& item : expired) {
    const std::optional<std::filesystem::path> path = stored_recording_path(folder, item.file_name);
    if (!path) continue;  // no file of ours: nothing was ever written, locked or noticed under it
    const std::string identity = recording_identity(item.file_name);
    {
      const std::scoped_lock file_lock(recording_file_mutex(identity));
      (void)files.remove(*path);  // already gone or not removable: the item is gone all the same
    }
    unlock_store(identity);
    clear_store_notices(identity);
  }
}

void recording_expiry_thread(StoreHandle<RecordingStore>& recordings, Clock& clock, const AppHooks& hooks,
                             std::stop_token stop) {
  run_periodic_loop(
      clock, recording_expiry_period_ms,
      [&](std::uint64_t) { sweep_expired_recordings(recordings, clock, hooks); }, std::move(stop));
}

}  // namespace nuvra
