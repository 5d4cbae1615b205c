#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/dictionary_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The dictionary as the hub and the dictionary card edit it, over the process-wide handle. An unfilled
// handle changes nothing (the update answers false, the snapshot is empty). A change is saved at once
// to the handle's data folder; a failed save keeps the change in memory and is reported by the store's
// notice only, never to the caller.

// A copy of every entry in stored order.
std::vector<DictionaryEntry> snapshot_dictionary(StoreHandle<DictionaryStore>& dictionary);

// Adds the correction (upsert_dictionary_record) and saves, even when nothing was added.
void upsert_dictionary_entry(StoreHandle<DictionaryStore>& dictionary, std::string_view correct,
                             std::span<const std::string> mishears);

// Removes every entry with the correct form (erase_dictionary_entry); saves and answers true when one
// was removed.
bool remove_dictionary_entry(StoreHandle<DictionaryStore>& dictionary, std::string_view correct);

// Renames or merges the entry named `old_correct` (update_dictionary_record); saves and answers true
// when it existed.
bool update_dictionary_entry(StoreHandle<DictionaryStore>& dictionary, std::string_view old_correct,
                             std::string_view new_correct, std::span<const std::string> mishears);

}  // namespace nuvra
