#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/dictation/dictation_activity.h"
#include "app/local_worker/worker_generation.h"
#include "app/local_worker/worker_slot.h"
#include "app/models/asr_engine_slot.h"
#include "app/models/asr_warm_signal.h"
#include "asr/asr_engine.h"
#include "core/local_model/model_catalogue.h"
#include "core/records/settings.h"
#include "platform/clock.h"

namespace nuvra {

// The clean-up mode and the worker generation, read together under the settings lock.
struct CleanupModeReading {
  CleanupMode cleanup_mode = CleanupMode::Local;
  std::uint64_t worker_generation = 0;
};

using AsrEngineLoad = std::function<std::expected<AsrEngine, std::string>(std::string_view model_path)>;
using AsrEngineWarmUp = std::function<std::expected<void, std::string>(const AsrEngine& engine)>;

// Everything the model loading and the warm-ups work with. The references outlive the loader.
struct AsrModelServices {
  std::filesystem::path data_folder;
  Clock& clock;  // milliseconds since the program's start
  std::function<Settings()> settings_snapshot;
  std::function<CleanupModeReading()> read_cleanup_mode;
  WorkerSlot& worker;
  WorkerGeneration& worker_generation;
  // Whether the installed file of a catalogue row is usable (absent, or matching its pin).
  std::function<bool(ModelKind)> verify_model_file;
  DictationActivity& activity;
  bool spanish = false;  // the running language, for the worker's warm-up prompt
  AsrEngineLoad load_engine = load_asr_engine;
  AsrEngineWarmUp warm_up_engine = warm_up_asr;
};

// Keeps a speech engine ready for dictation: loads the model file that the settings name (or the
// largest one present) into the engine slot and warms it once, warms the clean-up worker after the
// first load at start-up, and re-warms both after five minutes without dictation.
//
// One process-wide loader is created at start-up and lives until the process ends: the threads it
// starts are detached and use it to the last.
class AsrModelLoader {
 public:
  explicit AsrModelLoader(AsrModelServices services) : services_(std::move(services)) {}
  AsrModelLoader(const AsrModelLoader&) = delete;
  AsrModelLoader& operator=(const AsrModelLoader&) = delete;

  // Starts one load on a detached thread (at start-up, after the model setting changed, after a
  // model file was installed). Loads are not serialised; one overtaken by a later one is dropped.
  void spawn_asr_model_load();

  // The body of the one-off thread that a change of the speech-model setting starts: one more load.
  void asr_reload_thread() { spawn_asr_model_load(); }

  // The number a load is started with; later loads get higher numbers.
  std::uint64_t take_load_sequence() { return ++load_sequence_; }
  // One load attempt, numbered `sequence`. Marks the warm signal at every end.
  void asr_load_thread(std::uint64_t sequence);

  // Waits up to 60 s for the first load, then starts the clean-up worker and warms it when clean-up
  // is local.
  void startup_warmup_thread();

  // Every 30 s: idle_rewarm_pass. Never ends.
  void idle_rewarm_thread();
  // One wake-up of the idle thread at clock time `now_ms`: stops a worker that clean-up does not
  // need and has not used for 120 s, and after five minutes without dictation warms the engine and
  // the worker again, each at most once per five minutes.
  void idle_rewarm_pass(std::uint64_t now_ms);

  std::optional<AsrEngine> current_asr_engine() const { return asr_engine_slot_.engine(); }
  const AsrEngineSlot& asr_engine_slot() const { return asr_engine_slot_; }
  AsrWarmSignal& asr_warm_signal() { return asr_warm_signal_; }

  // The times of the last successful idle warm-ups; 0 before the first.
  std::uint64_t last_asr_rewarm_ms() const { return last_asr_rewarm_ms_.load(); }
  std::uint64_t last_worker_rewarm_ms() const { return last_worker_rewarm_ms_.load(); }

  static constexpr std::uint64_t startup_warm_up_limit_ms = 60'000;
  static constexpr std::uint64_t idle_period_ms = 30'000;
  static constexpr std::uint64_t worker_idle_stop_ms = 120'001;
  static constexpr std::uint64_t rewarm_after_ms = 300'000;

 private:
  // The load steps up to the engine's warm-up; the caller marks the warm signal at its every end.
  void load_and_warm(std::uint64_t sequence);
  // Warms a running clean-up worker (warm_up_local_worker); whether it answered.
  bool warm_up_worker(std::string_view label);

  AsrModelServices services_;
  AsrEngineSlot asr_engine_slot_;
  AsrWarmSignal asr_warm_signal_;
  std::atomic<std::uint64_t> load_sequence_{0};
  std::atomic<std::uint64_t> last_asr_rewarm_ms_{0};
  std::atomic<std::uint64_t> last_worker_rewarm_ms_{0};
};

// The model file a load picks in the models folder `models`: the configured one when it exists, else
// the first that exists of the fallbacks, largest first, else "ggml-base.bin" (which then does not).
std::filesystem::path choose_asr_model_path(const std::filesystem::path& models, AsrModel configured);

}  // namespace nuvra
