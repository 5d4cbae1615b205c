#pragma once

#include <filesystem>

#include "core/records/contact_store.h"
#include "core/records/dictionary_store.h"
#include "core/records/note_store.h"
#include "core/records/snippet_store.h"
#include "core/records/stats_store.h"
#include "core/records/task_store.h"
#include "core/storage/data_folder.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The process-wide handles of the personal records, created empty once by start-up, which opens each
// in its turn (StoreHandle::fill_from_file; the notes through open_notes_with_scratchpad_import) and
// then hands each to the commands, actions and threads that use it. Until a handle is filled its
// record commands answer as for a store that is not initialised. Each handle has its own mutex, and
// no code holds two of them at once.
struct PersonalRecords {
  explicit PersonalRecords(std::filesystem::path (*data_folder)() = user_data_dir)
      : dictionary(dictionary_store, data_folder),
        snippets(snippets_store, data_folder),
        stats(stats_store, data_folder),
        notes(notes_store, data_folder),
        contacts(contacts_store, data_folder),
        tasks(tasks_store, data_folder) {}

  StoreHandle<DictionaryStore> dictionary;
  StoreHandle<SnippetStore> snippets;
  StoreHandle<StatsStore> stats;
  StoreHandle<NoteStore> notes;
  StoreHandle<ContactStore> contacts;
  StoreHandle<TaskStore> tasks;
};

}  // namespace nuvra
