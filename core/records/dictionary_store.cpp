/*
 * Loads and saves the spelling corrections, applies them to a text and carries out the user's
 * edits. Opening and saving pass the dictionary_store descriptor to the generic JSON store, which
 * thereby gets the serialize and deserialize functions defined here. Edits change the record in
 * memory and last only once save_dictionary_store has written it. Entries are found by a linear
 * search on the correct form, so their stored order decides which of two equal ones an edit
 * reaches.
 */
#include "core/records/dictionary_store.h"

#include <algorithm>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/text/ascii_case.h"
#include "core/text_rules/phrase_match.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// A bad field does not return early: the values are gathered first and finish settles whether the
// caller gets the entry or an error. The entry must therefore leave only through finish.
[[nodiscard]] std::expected<DictionaryEntry, JsonError> read_dictionary_entry(const JsonNode& node) {
  JsonRecordReader fields(node);
  DictionaryEntry entry;
  entry.correct = fields.required("correct", read_string);
  entry.mishears = fields.defaulted("mishears", read_array_of(read_string), {});
  entry.source =
      fields.defaulted("source", read_enum(dictionary_source_json_names), DictionarySource::Manual);
  return fields.finish(std::move(entry));
}

[[nodiscard]] std::expected<DictionaryStore, JsonError> read_dictionary_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  DictionaryStore store;
  store.entries = fields.required("entries", read_array_of(read_dictionary_entry));
  return fields.finish(std::move(store));
}

// The first entry with that correct form, or end(). The iterator points into store.entries, so
// adding or removing an entry can invalidate it.
std::vector<DictionaryEntry>::iterator find_entry(DictionaryStore& store, std::string_view correct) {
  return std::ranges::find_if(store.entries, [&](const DictionaryEntry& entry) {
    return equals_ignoring_ascii_case(entry.correct, correct);
  });
}

void add_missing_mishears(DictionaryEntry& entry, std::span<const std::string> mishears) {
  for (const std::string& mishear : mishears) {
    const bool listed = std::ranges::any_of(
        entry.mishears, [&](const std::string& known) { return equals_ignoring_ascii_case(known, mishear); });
    // Checked against the growing list, so "Foo" and "foo" sent together to an entry without
    // either add only "Foo".
    if (!listed) entry.mishears.push_back(mishear);
  }
}

}  // namespace

DictionaryStore default_dictionary_store() { return {}; }

std::expected<std::string, JsonError> serialize_dictionary_store(const DictionaryStore& store) {
  Json entries = Json::array();
  for (const DictionaryEntry& entry : store.entries) {
    Json json = Json::object();
    json["correct"] = entry.correct;
    json["mishears"] = Json(entry.mishears);
    json["source"] = std::string(json_enum_name(dictionary_source_json_names, entry.source));
    entries.push_back(std::move(json));
  }
  Json json = Json::object();
  json["entries"] = std::move(entries);
  return write_json_pretty(json);
}

std::expected<DictionaryStore, JsonError> deserialize_dictionary_store(std::string_view text) {
  return read_json_text(text, read_dictionary_store);
}

DictionaryStore open_dictionary_store(const std::filesystem::path& path) {
  return open_json_store(dictionary_store, path);
}

std::expected<void, StoreError> save_dictionary_store(const DictionaryStore& store,
                                                      const std::filesystem::path& path) {
  return save_json_store(dictionary_store, store, path);
}

// The patterns are built afresh for every text, since the store may have changed since the last one,
// and only for phrases whose first word occurs in the text: the others cannot match.
std::string apply_dictionary_corrections(const DictionaryStore& store, std::string_view text) {
  const PhraseText spoken(text);
  std::vector<PhrasePattern> patterns;
  for (const DictionaryEntry& entry : store.entries) {
    for (const std::string& mishear : entry.mishears) {
      if (!spoken.may_match(mishear)) continue;
      std::vector<std::string> words = phrase_words(mishear);
      if (words.empty()) continue;
      patterns.push_back({std::move(words), entry.correct});
    }
  }
  // Must run before the replacement: with mishears "new york" and "new york city", the longer one
  // has to be tried first. The patterns were gathered in entry order, which settles ties.
  order_longest_first(patterns);
  return spoken.replace(patterns, /*whole_utterance=*/false);
}

void upsert_dictionary_record(DictionaryStore& store, std::string_view correct,
                              std::span<const std::string> mishears) {
  const auto entry = find_entry(store, correct);
  if (entry != store.entries.end()) {
    add_missing_mishears(*entry, mishears);
    return;
  }
  store.entries.push_back({std::string(correct), std::vector<std::string>(mishears.begin(), mishears.end()),
                           DictionarySource::Manual});
}

bool update_dictionary_record(DictionaryStore& store, std::string_view old_correct,
                              std::string_view new_correct, std::span<const std::string> mishears) {
  const auto renamed = find_entry(store, old_correct);
  if (renamed == store.entries.end()) return false;
  const auto owner = find_entry(store, new_correct);
  // A change of letter case alone, such as "Github" to "GitHub", finds the same entry twice.
  // Without the second test that entry would be merged into itself and then erased.
  if (owner != store.entries.end() && owner != renamed) {
    add_missing_mishears(*owner, mishears);
    owner->source = DictionarySource::Manual;
    // Kept until last, since erasing shifts the later entries and invalidates `owner` when it
    // stands behind `renamed`.
    store.entries.erase(renamed);
    return true;
  }
  renamed->correct = std::string(new_correct);
  // The span must not view this entry's own list, because a vector cannot be assigned from its own
  // elements.
  renamed->mishears.assign(mishears.begin(), mishears.end());
  renamed->source = DictionarySource::Manual;
  return true;
}

// Unlike the upsert and the rename, which stop at the first match, this takes out every duplicate,
// so no second entry goes on correcting to the erased word.
bool erase_dictionary_entry(DictionaryStore& store, std::string_view word) {
  return std::erase_if(store.entries, [&](const DictionaryEntry& entry) {
           return equals_ignoring_ascii_case(entry.correct, word);
         }) > 0;
}

}  // namespace nuvra
