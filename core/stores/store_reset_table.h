#pragma once

#include "core/documents/document_store.h"
#include "core/documents/recording_control.h"
#include "core/documents/recording_store.h"
#include "core/documents/template_store.h"
#include "core/records/cloud_history_store.h"
#include "core/records/contact_store.h"
#include "core/records/dictionary_store.h"
#include "core/records/note_store.h"
#include "core/records/settings.h"
#include "core/records/snippet_store.h"
#include "core/records/stats_store.h"
#include "core/records/task_store.h"
#include "core/records/usage_insights_store.h"
#include "core/stores/damaged_store_reset.h"
#include "core/stores/store_handle.h"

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
