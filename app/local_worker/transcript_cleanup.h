#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/local_worker/worker_slot.h"
#include "core/local_model/cleanup_prompt.h"
#include "core/records/settings.h"
#include "core/text_rules/layout_markers.h"
#include "platform/foreground_app.h"

namespace nuvra {

// What the clean-up of a dictation reads besides the text.
struct CleanupServices {
  std::function<Settings()> settings_snapshot;
  ForegroundApp& foreground_app;
  bool spanish = false;  // the interface language fixed at start-up
  WorkerSlot& worker;
};

// The text of a dictation as it is pasted. Spoken layout commands always become line breaks. Only
// with clean-up mode local and a level other than none does the local worker rewrite it: a rewrite
// that loses layout markers is repaired through further requests, and the rewrite replaces the text
// only when the edit gate accepts it. Any failure gives the text with its line breaks alone. Never
// fails; logs no text, only what happened.
std::string clean_up_transcript(std::string_view text, const CleanupServices& services);

// One clean-up-prompt request through the slot for `text` (which may hold layout markers).
[[nodiscard]] WorkerAnswer ask_local_worker(WorkerSlot& worker, const CleanupRequest& request,
                                            std::string_view text, std::string_view purpose);

// The repair call of a clean-up: with mode local, one "layout_repair" request with the clean-up's own
// request; the worker's error as it is; "cleanup provider unavailable" without a worker or in any
// other mode.
[[nodiscard]] LayoutRepairResult repair_layout_with_worker(WorkerSlot& worker, CleanupMode mode,
                                                           const CleanupRequest& request,
                                                           std::string_view text);

}  // namespace nuvra
