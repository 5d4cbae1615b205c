#pragma once

#include <expected>
#include <string>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/dictionary_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The hub's dictionary commands (dictionary_records.h). Each answers the JSON text of its reply; the
// arguments are read by key from the call's arguments object, and a missing or mistyped one is the
// argument error, with nothing changed. While the store is not initialised the list is empty, the add
// and remove commands answer null and the update false.

// Every entry in stored order as {"correct","mishears","auto"}, auto true for an entry of source auto.
std::string get_dictionary_command(StoreHandle<DictionaryStore>& dictionary);
// `correct` string, `mishears` array of strings: null.
[[nodiscard]] std::expected<std::string, JsonError> add_dictionary_entry_command(
    StoreHandle<DictionaryStore>& dictionary, const JsonNode& arguments);
// `correct` string: null.
[[nodiscard]] std::expected<std::string, JsonError> remove_dictionary_entry_command(
    StoreHandle<DictionaryStore>& dictionary, const JsonNode& arguments);
// `oldCorrect`, `newCorrect` strings, `mishears` array of strings: whether an entry named `oldCorrect`
// existed.
[[nodiscard]] std::expected<std::string, JsonError> update_dictionary_entry_command(
    StoreHandle<DictionaryStore>& dictionary, const JsonNode& arguments);

}  // namespace nuvra
