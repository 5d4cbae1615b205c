#pragma once

#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"

namespace nuvra {

// The user's spoken shortcuts, "snippets.json": saying a trigger phrase puts its expansion in its
// place. Nothing is unique: two snippets may share a trigger, and a trigger may be empty (it then
// never fires).

struct SnippetEntry {
  std::string trigger;
  std::string expansion;  // written verbatim: case, punctuation and line breaks kept

  friend bool operator==(const SnippetEntry&, const SnippetEntry&) = default;
};

struct SnippetStore {
  std::vector<SnippetEntry> entries;  // in file order

  friend bool operator==(const SnippetStore&, const SnippetStore&) = default;
};

SnippetStore default_snippet_store();
// A snippet as the file stores it and the pages show it: trigger, expansion.
nlohmann::ordered_json snippet_entry_json(const SnippetEntry& entry);
[[nodiscard]] std::expected<std::string, JsonError> serialize_snippet_store(const SnippetStore& store);
// `entries` and both keys of every snippet are required; neither takes null.
[[nodiscard]] std::expected<SnippetStore, JsonError> deserialize_snippet_store(std::string_view text);

inline constexpr JsonStore<SnippetStore> snippets_store{"snippets", snippets_file_name, default_snippet_store,
                                                        serialize_snippet_store, deserialize_snippet_store};

// Never fails (json_store.h). `path` is the full path of "snippets.json".
SnippetStore open_snippets_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_snippets_store(const SnippetStore& store,
                                                                  const std::filesystem::path& path);

// Resets a locked store to no snippets (store_reset.h).
[[nodiscard]] StoreResetResult reset_snippets_store(StoreHandle<SnippetStore>& handle);

// Puts each snippet's expansion in place of its trigger wherever the trigger's words occur: a longer
// trigger wins over a shorter one at the same word, and between triggers of one length the earlier
// snippet wins. When one trigger is the whole text the expansion stands alone, without the
// punctuation the recogniser put after it; elsewhere that punctuation stays after the expansion.
//
// The dictation engine takes a result that differs from its input as a fired snippet, so text in
// which no trigger occurs comes back byte for byte.
std::string expand_snippets(const SnippetStore& store, std::string_view text);

// The user's additions and edits. Triggers are compared in ASCII letter case (ascii_case.h) and stored
// exactly as sent: nothing is trimmed or normalised.

// Gives the first snippet whose trigger equals `trigger` the expansion, keeping its stored trigger;
// without one, appends the snippet as sent.
void upsert_snippet_record(SnippetStore& store, std::string_view trigger, std::string_view expansion);

// Changes the first snippet whose trigger equals `old_trigger`. When `new_trigger` belongs to another
// snippet (the first one with it), that snippet gets the expansion, keeping its trigger, and the
// changed one is removed; otherwise the snippet takes the new trigger and expansion in its place.
// False, changing nothing, when no snippet has `old_trigger`.
bool update_snippet_record(SnippetStore& store, std::string_view old_trigger, std::string_view new_trigger,
                           std::string_view expansion);

// Removes every snippet whose trigger equals `trigger` in ASCII letter case (ascii_case.h). True when
// one was removed.
bool erase_snippet_entry(SnippetStore& store, std::string_view trigger);

}  // namespace nuvra
