/*
 * Keeps the settings record in memory, its file and the parts of the program that depend on a
 * setting in step. A change swaps the record under the settings lock, writes the file under the
 * save lock alone, then compares the old record with the new one to choose the effects to start.
 * Saving again and resetting take the same save lock, so these file writes follow one another.
 */
#include "app/records/live_settings.h"

#include <optional>
#include <utility>

#include "app/local_worker/worker_after_settings_change.h"
#include "core/records/settings_store.h"
#include "core/stores/json_store.h"

namespace nuvra {

LiveSettings::LiveSettings(StoreHandle<Settings>& settings, WorkerGeneration& worker_generation,
                           SettingsChangeEffects effects)
    : settings_(settings), worker_generation_(worker_generation), effects_(std::move(effects)) {}

std::filesystem::path LiveSettings::settings_file() const {
  return settings_.data_folder() / settings_.store().file_name;
}

Settings LiveSettings::settings_snapshot() {
  return settings_.read([](const Settings& settings) { return settings; }).value_or(default_settings());
}

CleanupModeReading LiveSettings::read_cleanup_mode() {
  if (auto access = settings_.access()) {
    // `access` still holds the settings lock while the generation is read, and a change advances
    // it under that same lock, so an old mode cannot be paired with a newer generation.
    return {access->record().cleanup_mode, worker_generation_.current()};
  }
  return {default_settings().cleanup_mode, worker_generation_.current()};
}

std::expected<void, StoreError> LiveSettings::apply_settings_change(Settings settings) {
  Settings old = default_settings();
  std::optional<std::uint64_t> generation;  // set when this change switched the clean-up mode
  std::expected<void, StoreError> saved;
  {
    const std::lock_guard saving(save_mutex_);
    if (auto access = settings_.access()) {
      // The record gets a copy, because the save and the comparisons below still need `settings`.
      old = std::exchange(access->record(), settings);
      if (settings.cleanup_mode != old.cleanup_mode) generation = worker_generation_.advance();
    }
    // Outside the settings lock, so that readers do not wait for the disk; the save lock keeps a
    // later change from being overtaken by this one's write.
    saved = save_json_store(settings_.store(), settings, settings_file());
  }

  // Both locks are released by now, so an effect that runs on this thread can read the settings
  // itself.
  if (settings.asr_model != old.asr_model && effects_.reload_asr_model) {
    effects_.spawn("asr model reload", [reload = effects_.reload_asr_model] { reload(); });
  }
  if (generation) {
    WorkerSlot& worker = effects_.worker;
    if (settings.cleanup_mode == CleanupMode::Local) {
      // Capturing `worker` by reference binds to the slot, which outlives this call; the
      // generation is local and must be copied.
      effects_.spawn("worker restart after settings change", [&worker, generation = *generation] {
        restart_worker_after_change(worker, generation);
      });
    } else {
      effects_.spawn("worker stop after settings change",
                     [&worker, generation = *generation] { stop_worker_after_change(worker, generation); });
    }
  }
  if (settings.overlay_corner != old.overlay_corner && effects_.replace_overlay_bar) {
    effects_.replace_overlay_bar();
  }
  return saved;
}

std::expected<void, StoreError> LiveSettings::save_settings_now() {
  const std::lock_guard saving(save_mutex_);
  // Copied out so that the settings lock is not held during the write; the save lock keeps a
  // change from slipping in between.
  auto current = settings_.read([](const Settings& settings) { return settings; });
  if (!current) return std::unexpected(std::move(current.error()));
  return save_json_store(settings_.store(), *current, settings_file());
}

StoreResetResult LiveSettings::reset_settings_store() {
  const std::lock_guard saving(save_mutex_);
  // The qualified name selects the free function; unqualified, the name would find this member,
  // which takes no argument.
  return nuvra::reset_settings_store(settings_);
}

}  // namespace nuvra
