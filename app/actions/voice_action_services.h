#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/actions/last_paste.h"
#include "app/actions/routed_voice_actions.h"
#include "app/dictation/synthetic_keyboard.h"
#include "core/records/settings.h"
#include "core/records/task_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/shell.h"

namespace nuvra {

// Everything the dispatch of a recognised command reaches, wired once by start-up.
struct VoiceActionServices {
  SyntheticKeyboard& keyboard;
  Shell& shell;
  EventSink& windows;  // the application handle
  const Clock& clock;
  StoreHandle<TaskStore>& tasks;
  LastPasteSlot& last_paste;
  bool spanish = false;  // the interface language fixed at start-up
  // The local clean-up model (local_llm_model_path()): transforms of the selection need it.
  std::filesystem::path cleanup_model_path;
  // A copy of the current settings, taken under their lock.
  std::function<Settings()> settings_snapshot;
  // Stores, saves and acts on a whole settings record; the save's error text when it failed.
  std::function<std::optional<std::string>(Settings)> apply_settings_change;
  // The hub's time-zone offset in minutes as last sent (set_tz_offset); 0 while unset.
  std::function<std::int32_t()> tz_offset_minutes;
  RoutedVoiceActions routed;
  std::FILE* log = stderr;
};

}  // namespace nuvra
