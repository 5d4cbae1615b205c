#pragma once

#include <expected>
#include <string>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/snippet_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The hub's snippet commands (snippet_records.h). Each answers the JSON text of its reply; the
// arguments are read by key from the call's arguments object, and a missing or mistyped one is the
// argument error, with nothing changed. While the store is not initialised the list is empty, the add
// and remove commands answer null and the update false.

// Every snippet in stored order as {"trigger","expansion"}.
std::string get_snippets_command(StoreHandle<SnippetStore>& snippets);
// `trigger`, `expansion` strings: null.
[[nodiscard]] std::expected<std::string, JsonError> add_snippet_command(StoreHandle<SnippetStore>& snippets,
                                                                        const JsonNode& arguments);
// `trigger` string: null.
[[nodiscard]] std::expected<std::string, JsonError> remove_snippet_command(
    StoreHandle<SnippetStore>& snippets, const JsonNode& arguments);
// `oldTrigger`, `newTrigger`, `expansion` strings: whether a snippet triggered by `oldTrigger` existed.
[[nodiscard]] std::expected<std::string, JsonError> update_snippet_command(
    StoreHandle<SnippetStore>& snippets, const JsonNode& arguments);

}  // namespace nuvra
