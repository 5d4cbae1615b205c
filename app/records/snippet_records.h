#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/snippet_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The snippets as the hub and the snippet card edit them and as dictation expands them, over the
// process-wide handle. An unfilled handle changes nothing (the update answers false, the snapshot is
// empty). A change is saved at once to the handle's data folder; a failed save keeps the change in
// memory and is reported by the store's notice only, never to the caller.

// A copy of every snippet in stored order.
std::vector<SnippetEntry> snapshot_snippets(StoreHandle<SnippetStore>& snippets);

// Adds the snippet or replaces the expansion of the one with the trigger (upsert_snippet_record), and
// saves in both cases.
void upsert_snippet(StoreHandle<SnippetStore>& snippets, std::string_view trigger,
                    std::string_view expansion);

// Removes every snippet with the trigger (erase_snippet_entry); saves and answers true when one was
// removed.
bool remove_snippet(StoreHandle<SnippetStore>& snippets, std::string_view trigger);

// Changes or merges the snippet triggered by `old_trigger` (update_snippet_record); saves and answers
// true when it existed.
bool update_snippet(StoreHandle<SnippetStore>& snippets, std::string_view old_trigger,
                    std::string_view new_trigger, std::string_view expansion);

// The text with the snippets expanded (expand_snippets), under the store's lock; the dictation engine
// takes an answer that differs from the text as a fired snippet. Before start-up has filled the handle,
// the text comes back unchanged.
std::string expand_snippets_in_text(StoreHandle<SnippetStore>& snippets, std::string_view text);

// Writes the snippets in memory to their file again: the hub's retry after a failed save. Fails with
// "snippets store is not initialized" before start-up, else with the save's own text.
[[nodiscard]] std::expected<void, std::string> persist_snippets_store(StoreHandle<SnippetStore>& snippets);

}  // namespace nuvra
