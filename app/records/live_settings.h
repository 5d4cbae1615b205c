#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "app/local_worker/worker_generation.h"
#include "app/local_worker/worker_slot.h"
#include "app/models/asr_model_loader.h"
#include "core/records/settings.h"
#include "core/runtime/thread_spawn.h"
#include "core/stores/store_error.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"

namespace nuvra {

// What a settings change sets off besides the record and its file.
struct SettingsChangeEffects {
  using Spawner = std::function<void(std::string name, ThreadBody body)>;

  // The worker a change of the clean-up mode starts or stops, on a one-shot thread.
  WorkerSlot& worker;
  // The body of the one-shot thread that a change of the speech model starts: loads and warms the
  // model that the settings now name (AsrModelLoader::asr_reload_thread). Empty: no reload.
  std::function<void()> reload_asr_model;
  // Moves the bar window, at its current size, to the corner now set; runs on the changing thread
  // and does nothing when the bar window does not exist. Empty: the program has no windows.
  std::function<void()> replace_overlay_bar;
  // Starts the one-shot threads; tests run them when they choose.
  Spawner spawn = spawn_detached_thread;
};

// The settings while the program runs: the record in the settings store's handle, read by everyone,
// and changed as one whole record by the hub's set_settings and by the voice commands that switch the
// transcription or clean-up tier. One process-wide instance, created by start-up; it must outlive the
// threads it starts.
//
// Locks, in this order only: the save lock (held by a change from its replacement of the record to
// the end of its file write, and by the reset), the settings store's lock (held to copy or replace
// the record, and by the reset across its write), the WorkerGeneration lock. Readers take only the
// settings store's lock, so the dictation path never waits for a file write of a change.
class LiveSettings {
 public:
  LiveSettings(StoreHandle<Settings>& settings, WorkerGeneration& worker_generation,
               SettingsChangeEffects effects);
  LiveSettings(const LiveSettings&) = delete;
  LiveSettings& operator=(const LiveSettings&) = delete;

  // A copy of the current settings; the defaults until start-up has opened the settings store.
  Settings settings_snapshot();

  // The clean-up mode with the worker generation it was set under, read together: a stop decided on
  // this reading cannot end a worker that a later switch to local has asked for.
  CleanupModeReading read_cleanup_mode();

  // Makes `settings` the current record and saves it to "settings.json", answering the save's error.
  // Under the settings lock the record is compared with the one it replaces and replaced, and a new
  // clean-up mode advances the worker generation, so overlapping changes each see the record the
  // other left. Saves follow one another in the order of the replacements: the file never ends up
  // older than the record in memory. Then, whether or not the save succeeded: a new speech model is
  // loaded, a new clean-up mode starts (local) or stops (raw) the worker with this change's
  // generation, and a new bar corner re-places the bar.
  //
  // Before start-up has opened the store the file is still written, but nothing is kept in memory and
  // no generation is taken or worker thread started; the record is compared with the defaults.
  [[nodiscard]] std::expected<void, StoreError> apply_settings_change(Settings settings);

  // Writes the current record to "settings.json" again, in turn with the changes' saves: the retry
  // of a failed settings write. "settings store is not initialized" before start-up opened it.
  [[nodiscard]] std::expected<void, StoreError> save_settings_now();

  // The storage-issue reset of "settings" (settings_store.h), taken in turn with the changes' saves
  // so that a change saved just before it cannot overwrite the fresh file afterwards.
  [[nodiscard]] StoreResetResult reset_settings_store();

 private:
  std::filesystem::path settings_file() const;

  StoreHandle<Settings>& settings_;
  WorkerGeneration& worker_generation_;
  SettingsChangeEffects effects_;
  std::mutex save_mutex_;
};

}  // namespace nuvra
