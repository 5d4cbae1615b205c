#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/local_worker/worker_slot.h"
#include "core/grammar/voice_command.h"
#include "core/records/settings.h"
#include "platform/clock.h"

namespace nuvra {

struct TransformServices {
  WorkerSlot& worker;
  Clock& clock;
  Language language = Language::English;  // the interface language fixed at start-up
  std::filesystem::path model_path;       // local_llm_model_path()
  std::filesystem::path pending_reports_folder;
};

// "transform:" and the kind's name ("transform:EmailReply"): the pipeline detail and the report's
// feature.
std::string transform_detail(TransformKind kind);

// Rewrites `text` with the local worker (a list, a summary, an e-mail, a translation, ...). Runs in
// the "running_transform" pipeline stage. When the worker exited during the request, a worker-exit
// report is stored for the next upload. Every request that reached the slot marks the worker used.
[[nodiscard]] WorkerAnswer run_local_transform(TransformKind kind, std::string_view text,
                                               const TransformServices& services);

}  // namespace nuvra
