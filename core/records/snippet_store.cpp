/*
 * Reads, writes, edits and applies a list of trigger and expansion pairs. Stored text passes
 * through the two readers below, which gather errors in a JsonRecordReader and give a record only
 * through finish. The edit functions change the SnippetStore passed in and write no file, so the
 * caller saves afterwards. They compare triggers without regard to ASCII letter case, and file
 * order decides which of several equal triggers an edit means.
 */
#include "core/records/snippet_store.h"

#include <algorithm>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/text/ascii_case.h"
#include "core/text_rules/phrase_match.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

[[nodiscard]] std::expected<SnippetEntry, JsonError> read_snippet_entry(const JsonNode& node) {
  JsonRecordReader fields(node);
  SnippetEntry entry;
  entry.trigger = fields.required("trigger", read_string);
  entry.expansion = fields.required("expansion", read_string);
  return fields.finish(std::move(entry));
}

[[nodiscard]] std::expected<SnippetStore, JsonError> read_snippet_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  SnippetStore store;
  store.entries = fields.required("entries", read_array_of(read_snippet_entry));
  return fields.finish(std::move(store));
}

// Gives the first match in file order, or end() when there is none. The iterator is good only
// until entries next gains or loses an element.
std::vector<SnippetEntry>::iterator find_snippet(SnippetStore& store, std::string_view trigger) {
  return std::ranges::find_if(store.entries, [&](const SnippetEntry& entry) {
    return equals_ignoring_ascii_case(entry.trigger, trigger);
  });
}

}  // namespace

SnippetStore default_snippet_store() { return {}; }

nlohmann::ordered_json snippet_entry_json(const SnippetEntry& entry) {
  Json json = Json::object();
  // ordered_json writes keys in the order they are added, so trigger comes before expansion in the
  // file.
  json["trigger"] = entry.trigger;
  json["expansion"] = entry.expansion;
  return json;
}

std::expected<std::string, JsonError> serialize_snippet_store(const SnippetStore& store) {
  Json entries = Json::array();
  for (const SnippetEntry& entry : store.entries) entries.push_back(snippet_entry_json(entry));
  Json json = Json::object();
  json["entries"] = std::move(entries);
  return write_json_pretty(json);
}

std::expected<SnippetStore, JsonError> deserialize_snippet_store(std::string_view text) {
  return read_json_text(text, read_snippet_store);
}

SnippetStore open_snippets_store(const std::filesystem::path& path) {
  return open_json_store(snippets_store, path);
}

std::expected<void, StoreError> save_snippets_store(const SnippetStore& store,
                                                    const std::filesystem::path& path) {
  return save_json_store(snippets_store, store, path);
}

StoreResetResult reset_snippets_store(StoreHandle<SnippetStore>& handle) {
  return reset_locked_store(handle);
}

// The patterns are built afresh for every text, since the store may have changed since the last one,
// and only for phrases whose first word occurs in the text: the others cannot match.
std::string expand_snippets(const SnippetStore& store, std::string_view text) {
  const PhraseText spoken(text);
  std::vector<PhrasePattern> patterns;
  for (const SnippetEntry& entry : store.entries) {
    if (!spoken.may_match(entry.trigger)) continue;
    std::vector<std::string> words = phrase_words(entry.trigger);
    // A trigger without words has nothing to match, so it never becomes a pattern.
    if (words.empty()) continue;
    patterns.push_back({std::move(words), entry.expansion});
  }
  // Patterns arrive here in store order, which is what lets the earlier snippet win between
  // triggers of equal length.
  order_longest_first(patterns);
  return spoken.replace(patterns, /*whole_utterance=*/true);
}

void upsert_snippet_record(SnippetStore& store, std::string_view trigger, std::string_view expansion) {
  const auto snippet = find_snippet(store, trigger);
  if (snippet != store.entries.end()) {
    snippet->expansion = std::string(expansion);
    return;
  }
  store.entries.push_back({std::string(trigger), std::string(expansion)});
}

bool update_snippet_record(SnippetStore& store, std::string_view old_trigger, std::string_view new_trigger,
                           std::string_view expansion) {
  const auto changed = find_snippet(store, old_trigger);
  if (changed == store.entries.end()) return false;
  const auto owner = find_snippet(store, new_trigger);
  // Changing only letter case, as from "sig" to "Sig", finds the same snippet twice; without the
  // second test it would be erased instead of renamed.
  if (owner != store.entries.end() && owner != changed) {
    // Written before the erase, which invalidates iterators from the erased element on, and owner
    // may lie behind it.
    owner->expansion = std::string(expansion);
    store.entries.erase(changed);
    return true;
  }
  changed->trigger = std::string(new_trigger);
  changed->expansion = std::string(expansion);
  return true;
}

bool erase_snippet_entry(SnippetStore& store, std::string_view trigger) {
  // Unlike the edits, which touch the first match, this drops "sig" and "SIG" together.
  return std::erase_if(store.entries, [&](const SnippetEntry& entry) {
           return equals_ignoring_ascii_case(entry.trigger, trigger);
         }) > 0;
}

}  // namespace nuvra
