#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_enum.h"
#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// The user's spelling corrections, "dictionary.json". Each entry names a correct form and the
// spellings the recogniser tends to write in its place. Nothing is unique: two entries may share a
// correct form or a mishear, and a mishear may be empty (it then never matches).

// Who made an entry. The corrections treat both alike; nothing creates an Auto entry, but one read
// from the file is kept and written back.
enum class DictionarySource : std::uint8_t { Manual, Auto };
inline constexpr JsonEnumNames<DictionarySource, 2> dictionary_source_json_names{{"manual", "auto"}};

struct DictionaryEntry {
  std::string correct;
  std::vector<std::string> mishears;
  DictionarySource source = DictionarySource::Manual;

  friend bool operator==(const DictionaryEntry&, const DictionaryEntry&) = default;
};

struct DictionaryStore {
  std::vector<DictionaryEntry> entries;  // in file order

  friend bool operator==(const DictionaryStore&, const DictionaryStore&) = default;
};

DictionaryStore default_dictionary_store();
[[nodiscard]] std::expected<std::string, JsonError> serialize_dictionary_store(const DictionaryStore& store);
// `entries` and each entry's `correct` are required; `mishears` defaults to none and `source` to
// manual. No field takes null.
[[nodiscard]] std::expected<DictionaryStore, JsonError> deserialize_dictionary_store(std::string_view text);

inline constexpr JsonStore<DictionaryStore> dictionary_store{
    "dictionary", dictionary_file_name, default_dictionary_store, serialize_dictionary_store,
    deserialize_dictionary_store};

// Never fails (json_store.h). `path` is the full path of "dictionary.json".
DictionaryStore open_dictionary_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_dictionary_store(const DictionaryStore& store,
                                                                    const std::filesystem::path& path);

// Writes each entry's correct form in place of its mishears (phrase_match.h): a longer mishear wins
// over a shorter one at the same word, and between mishears of one length the earlier entry wins. A
// replaced run keeps the punctuation after its last word. Text in which nothing was replaced comes
// back byte for byte.
std::string apply_dictionary_corrections(const DictionaryStore& store, std::string_view text);

// The user's additions and edits. Correct forms and mishears are compared in ASCII letter case
// (ascii_case.h) and stored exactly as sent: nothing is trimmed or normalised.

// Adds a correction. The first entry whose correct form equals `correct` gets each mishear it does not
// list yet (one added earlier in the same call counts), keeping its own spelling and source; without
// such an entry a new manual one is appended with the mishears as sent, repeats included.
void upsert_dictionary_record(DictionaryStore& store, std::string_view correct,
                              std::span<const std::string> mishears);

// Renames the first entry whose correct form equals `old_correct`. When `new_correct` is the correct
// form of another entry (the first one with it), that entry gets the mishears it lacks, becomes manual
// and keeps its spelling, and the renamed entry is removed with the mishears not sent. Otherwise the
// entry takes `new_correct` and exactly the sent mishears in its place and becomes manual. False,
// changing nothing, when no entry is named `old_correct`.
bool update_dictionary_record(DictionaryStore& store, std::string_view old_correct,
                              std::string_view new_correct, std::span<const std::string> mishears);

// Removes every entry whose correct form equals `word` in ASCII letter case (ascii_case.h). True when
// one was removed.
bool erase_dictionary_entry(DictionaryStore& store, std::string_view word);

}  // namespace nuvra
