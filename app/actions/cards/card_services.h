#pragma once

#include <cstdio>
#include <functional>

#include "app/actions/cards/bar_focus.h"
#include "app/actions/cards/pending_cards.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/hooks/app_hooks.h"
#include "app/records/personal_records.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/documents/document_store.h"
#include "core/records/settings.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/shell.h"

namespace nuvra {

// Everything the bar's cards reach, wired once by start-up. The cards are shown on the thread of the
// voice or typed command; their confirm and discard commands run on the main thread.
struct CardServices {
  PendingCards& cards;
  BarFocus bar;
  EventSink& windows;  // the application handle
  Shell& shell;
  SyntheticKeyboard& keyboard;  // the clipboard, for an e-mail body too long for its link
  const Clock& clock;
  PersonalRecords& records;  // contacts, statistics, tasks, dictionary, snippets, notes
  StoreHandle<DocumentStore>& documents;
  const AppHooks& hooks;  // check_due_reminders after a confirmed reminder
  // A copy of the current settings, taken under their lock: the e-mail texts.
  std::function<Settings()> settings_snapshot;
  // The long recording in progress; nothing runs while it is unset.
  std::function<RecordingPreview()> recording_state;
  bool spanish = false;  // the interface language fixed at start-up
  std::FILE* log = stderr;
};

}  // namespace nuvra
