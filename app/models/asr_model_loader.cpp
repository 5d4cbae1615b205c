#include "app/models/asr_model_loader.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "app/diagnostics/engine_log.h"
#include "app/local_worker/worker_warm_up.h"
#include "core/runtime/thread_spawn.h"
#include "core/storage/file_names.h"
#include "core/time/elapsed_time.h"
#include "platform/periodic_loop.h"

namespace nuvra {

namespace {

// Largest first: when the configured file is missing, the best model present is used.
constexpr std::array<std::string_view, 4> fallback_model_files{"ggml-large-v3-turbo.bin", "ggml-medium.bin",
                                                               "ggml-small.bin", "ggml-base.bin"};

// A path exists when its metadata can be read.
bool path_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// The catalogue row whose file is `file_name`, if any: such a file is loaded only when it matches
// that row's pin, whichever way it was chosen.
std::optional<ModelKind> catalogue_kind_of(const std::filesystem::path& file_name) {
  for (const ModelCatalogueEntry& entry : model_catalogue()) {
    if (file_name == entry.file_name) return entry.kind;
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path choose_asr_model_path(const std::filesystem::path& models, AsrModel configured) {
  const auto configured_path = models / model_catalogue_entry(asr_model_kind(configured)).file_name;
  if (path_exists(configured_path)) return configured_path;
  for (std::string_view file : fallback_model_files) {
    if (path_exists(models / file)) return models / file;
  }
  return models / "ggml-base.bin";
}

void AsrModelLoader::spawn_asr_model_load() {
  const std::uint64_t sequence = take_load_sequence();
  spawn_detached_thread("asr model load", [this, sequence] { asr_load_thread(sequence); });
}

void AsrModelLoader::asr_load_thread(std::uint64_t sequence) {
  // The start-up warm-up waits for this mark, so it is set however the load ends: a load that panics
  // must not hold the worker's warm-up back for its full minute.
  struct MarkWarmedAtEnd {
    AsrWarmSignal& signal;
    ~MarkWarmedAtEnd() { signal.mark_asr_warmed(); }
  } mark_at_end{asr_warm_signal_};
  load_and_warm(sequence);
}

void AsrModelLoader::load_and_warm(std::uint64_t sequence) {
  const auto models = models_folder(services_.data_folder);
  const auto path = choose_asr_model_path(models, services_.settings_snapshot().asr_model);
  if (!path_exists(path)) {
    write_engine_log_line(fmt::format("ASR model not found at {}", path.string()));
    return;
  }
  if (const auto kind = catalogue_kind_of(path.filename()); kind && !services_.verify_model_file(*kind)) {
    write_engine_log_line(
        "ASR model failed its integrity check \u2014 refusing to load a possibly-corrupted file");
    return;
  }

  auto loaded = services_.load_engine(path.string());
  if (!loaded) {
    write_engine_log_line(fmt::format("ASR load failed: {}", loaded.error()));
    return;
  }
  const AsrEngine engine = *loaded;
  if (!asr_engine_slot_.install(std::move(*loaded), sequence)) {
    write_engine_log_line(
        fmt::format("ASR model {} dropped \u2014 a newer load has replaced it", path.string()));
    return;
  }
  write_engine_log_line(fmt::format("ASR ready ({})", path.string()));

  DictationActivity& activity = services_.activity;
  const auto skip = [] { write_engine_log_line("skipping ASR warm-up \u2014 already dictating"); };
  if (activity.ptt_pressed_once.load()) return skip();
  const std::uint64_t start = services_.clock.monotonic_ms();
  std::unique_lock decode_lock(asr_decode_lock());
  // A press while this waited for the lock: the dictation goes first.
  if (activity.ptt_pressed_once.load()) {
    decode_lock.unlock();
    return skip();
  }
  const auto warmed = services_.warm_up_engine(engine);
  decode_lock.unlock();
  if (!warmed) {
    write_engine_log_line(fmt::format("ASR warm-up failed (harmless): {}", warmed.error()));
  } else {
    write_engine_log_line(fmt::format("ASR warmed up in {}ms \u2014 first dictation skips this",
                                      elapsed_ms(services_.clock.monotonic_ms(), start)));
  }
}

void AsrModelLoader::startup_warmup_thread() {
  if (!asr_warm_signal_.wait_for_warmed(services_.clock, startup_warm_up_limit_ms)) {
    write_engine_log_line("ASR warm-up still pending after 60s \u2014 warming cleanup anyway");
  }
  if (services_.settings_snapshot().cleanup_mode != CleanupMode::Local) return;
  services_.worker.restart(services_.worker_generation.current());
  warm_up_worker("startup");
}

void AsrModelLoader::idle_rewarm_thread() {
  run_periodic_loop(services_.clock, idle_period_ms, [this](std::uint64_t now) { idle_rewarm_pass(now); });
}

void AsrModelLoader::idle_rewarm_pass(std::uint64_t now_ms) {
  // A worker that clean-up does not use is let go once no transform has needed it for a while. The
  // generation read with the mode keeps this from ending a worker that a later switch to local has
  // asked for.
  const CleanupModeReading reading = services_.read_cleanup_mode();
  if (reading.cleanup_mode != CleanupMode::Local) {
    WorkerSlot& worker = services_.worker;
    worker.try_stop([&](std::uint64_t generation) {
      return generation == reading.worker_generation &&
             elapsed_ms(now_ms, worker.last_transform_ms()) >= worker_idle_stop_ms;
    });
  }

  DictationActivity& activity = services_.activity;
  if (elapsed_ms(now_ms, activity.last_idle_ms.load()) < rewarm_after_ms) return;

  if (elapsed_ms(now_ms, last_asr_rewarm_ms_.load()) >= rewarm_after_ms) {
    if (const auto engine = asr_engine_slot_.engine(); engine && !activity.dictation_running()) {
      std::unique_lock decode_lock(asr_decode_lock());
      if (!activity.dictation_running()) {
        const std::uint64_t start = services_.clock.monotonic_ms();
        const auto warmed = services_.warm_up_engine(*engine);
        decode_lock.unlock();
        const std::uint64_t end = services_.clock.monotonic_ms();
        if (!warmed) {
          write_engine_log_line(fmt::format("idle re-warm: ASR failed (harmless): {}", warmed.error()));
        } else {
          write_engine_log_line(fmt::format("idle re-warm: ASR in {}ms", elapsed_ms(end, start)));
          last_asr_rewarm_ms_.store(end);
        }
      }
    }
  }

  if (elapsed_ms(now_ms, last_worker_rewarm_ms_.load()) >= rewarm_after_ms) {
    if (warm_up_worker("idle re-warm")) last_worker_rewarm_ms_.store(services_.clock.monotonic_ms());
  }
}

bool AsrModelLoader::warm_up_worker(std::string_view label) {
  return warm_up_local_worker(
      label, {services_.settings_snapshot, [this] { return services_.activity.dictation_running(); },
              services_.spanish, services_.worker});
}

}  // namespace nuvra
