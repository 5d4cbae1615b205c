/*
 * Reads and edits the dictionary by running short lambdas on the store behind the handle. The
 * changes that answer a bool go through change_and_save, and the upsert, which answers nothing,
 * uses the handle's update directly.
 */
#include "app/records/dictionary_records.h"

#include "app/records/record_change.h"

namespace nuvra {

std::vector<DictionaryEntry> snapshot_dictionary(StoreHandle<DictionaryStore>& dictionary) {
  // The lambda returns by value, so the entries are copied during the read and the caller's vector
  // does not follow later changes. A failed read becomes an empty vector, which looks the same as
  // an empty dictionary.
  return dictionary.read([](const DictionaryStore& store) { return store.entries; })
      .value_or(std::vector<DictionaryEntry>());
}

void upsert_dictionary_entry(StoreHandle<DictionaryStore>& dictionary, std::string_view correct,
                             std::span<const std::string> mishears) {
  // An unfilled handle and a failed save (reported by the store's notice) both leave nothing to do.
  (void)dictionary.update(
      [&](DictionaryStore& store) { upsert_dictionary_record(store, correct, mishears); });
}

bool remove_dictionary_entry(StoreHandle<DictionaryStore>& dictionary, std::string_view correct) {
  return change_and_save(dictionary,
                         [&](DictionaryStore& store) { return erase_dictionary_entry(store, correct); });
}

bool update_dictionary_entry(StoreHandle<DictionaryStore>& dictionary, std::string_view old_correct,
                             std::string_view new_correct, std::span<const std::string> mishears) {
  return change_and_save(dictionary, [&](DictionaryStore& store) {
    return update_dictionary_record(store, old_correct, new_correct, mishears);
  });
}

}  // namespace nuvra
