#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>

#include "app/local_worker/worker_slot.h"
#include "core/grammar/voice_command.h"
#include "core/records/stats_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/foreground_app.h"

namespace nuvra {

// What the transforms of selected or dictated text reach, wired once by start-up. They run on the
// thread of the command that asked for them and block it for the whole model run.
struct TransformActionServices {
  // The local worker's rewrite (run_local_transform over the program's TransformServices): the text,
  // a failure, or unavailable when no worker could be started.
  std::function<WorkerAnswer(TransformKind kind, std::string_view text)> run_local_transform;
  // The local clean-up model (local_llm_model_path()): a dictated text is not sent without it.
  std::filesystem::path cleanup_model_path;
  EventSink& windows;  // the application handle
  const Clock& clock;
  StoreHandle<StatsStore>& stats;  // the history of transforms of the selection
  ForegroundApp& foreground_app;   // labels those history records
  bool spanish = false;            // the interface language fixed at start-up
  std::FILE* log = stderr;
};

}  // namespace nuvra
