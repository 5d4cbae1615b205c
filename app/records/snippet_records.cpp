/*
 * Reads and edits the snippets through their store handle. An edit hands over a lambda that
 * reports whether it changed anything, or nothing in the case of the upsert; a read replaces the
 * missing answer of an unfilled handle with a neutral value.
 */
#include "app/records/snippet_records.h"

#include <utility>

#include "app/records/record_change.h"

namespace nuvra {

std::vector<SnippetEntry> snapshot_snippets(StoreHandle<SnippetStore>& snippets) {
  // The lambda's deduced return type is a value, so the list is copied while the lock is held and
  // no reference into the store gets out.
  return snippets.read([](const SnippetStore& store) { return store.entries; })
      .value_or(std::vector<SnippetEntry>());
}

void upsert_snippet(StoreHandle<SnippetStore>& snippets, std::string_view trigger,
                    std::string_view expansion) {
  // An unfilled handle and a failed save (reported by the store's notice) both leave nothing to do.
  (void)snippets.update([&](SnippetStore& store) { upsert_snippet_record(store, trigger, expansion); });
}

bool remove_snippet(StoreHandle<SnippetStore>& snippets, std::string_view trigger) {
  return change_and_save(snippets, [&](SnippetStore& store) { return erase_snippet_entry(store, trigger); });
}

bool update_snippet(StoreHandle<SnippetStore>& snippets, std::string_view old_trigger,
                    std::string_view new_trigger, std::string_view expansion) {
  return change_and_save(snippets, [&](SnippetStore& store) {
    return update_snippet_record(store, old_trigger, new_trigger, expansion);
  });
}

std::string expand_snippets_in_text(StoreHandle<SnippetStore>& snippets, std::string_view text) {
  // value_or evaluates its argument first, so the fallback copy of the text is made even when the
  // handle is filled.
  return snippets.read([&](const SnippetStore& store) { return expand_snippets(store, text); })
      .value_or(std::string(text));
}

std::expected<void, std::string> persist_snippets_store(StoreHandle<SnippetStore>& snippets) {
  if (auto saved = snippets.persist(); !saved) return std::unexpected(std::move(saved.error().text));
  return {};
}

}  // namespace nuvra
