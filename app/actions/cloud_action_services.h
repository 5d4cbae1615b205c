#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "app/actions/snip_screenshot.h"
#include "app/cloud/cloud_requests.h"
#include "app/cloud/quick_entry_attachment.h"
#include "app/dictation/synthetic_keyboard.h"
#include "core/records/cloud_history_store.h"
#include "core/records/settings.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/file_dialogs.h"
#include "platform/foreground_app.h"

namespace nuvra {

// What the spoken cloud instruction and the bar's quick entry reach, wired once by start-up
// (program_cloud_action_services). Every action here blocks for its whole request, dialog or snip, so
// it runs on the blocking pool, never on a key, window or dictation thread.
struct CloudActionServices {
  CloudRequestServices requests;  // the key store, the retry list and the providers
  // A copy of the current settings, taken under their lock: the provider and model.
  std::function<Settings()> settings_snapshot;
  StoreHandle<CloudHistoryStore>& history;
  const Clock& clock;  // the history's times
  // The hub's time-zone offset in minutes, for the history's months.
  std::function<std::int32_t()> tz_offset_minutes;
  EventSink& windows;  // the application handle
  ForegroundApp& foreground_app;
  SyntheticKeyboard& keyboard;  // the selection of the focused application
  FileDialogs& file_dialogs;
  ScreenshotServices screenshots;
  QuickEntryAttachmentSlot& quick_entry_attachment;
  bool spanish = false;  // the interface language fixed at start-up
  std::FILE* log = stderr;
};

}  // namespace nuvra
