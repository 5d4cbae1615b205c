#pragma once

#include "cloud_history_store.h"
#include "contact_store.h"
#include "damaged_store_reset.h"
#include "dictionary_store.h"
#include "document_store.h"
#include "note_store.h"
#include "recording_control.h"
#include "recording_store.h"
#include "settings.h"
#include "snippet_store.h"
#include "stats_store.h"
#include "store_handle.h"
#include "task_store.h"
#include "template_store.h"
#include "usage_insights_store.h"

namespace nuvra {

// The process-wide handles of the stores a damaged-store reset can replace.
struct ResettableStores {
  StoreHandle<NoteStore>& notes;
  StoreHandle<ContactStore>& contacts;
  StoreHandle<DictionaryStore>& dictionary;
  StoreHandle<UsageInsightsState>& usage_insights;
  StoreHandle<DocumentStore>& documents;
  StoreHandle<Settings>& settings;
  StoreHandle<SnippetStore>& snippets;
  StoreHandle<TemplateStore>& templates;
  StoreHandle<TaskStore>& tasks;
  StoreHandle<StatsStore>& stats;
  StoreHandle<CloudHistoryStore>& cloud_history;
  StoreHandle<RecordingStore>& recordings;
  RecordingControl& recording_control;  // a reset never overlaps a recording's start or stop
};

// The resets of those stores by name, each over its handle; the handles must outlive the table.
StoreResetTable store_reset_table(const ResettableStores& stores);

}  // namespace nuvra
