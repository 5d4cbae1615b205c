#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictation/flowbar_payloads.h"
#include "core/records/stats_store.h"

namespace nuvra {

// The dictation history: the sessions of the statistics store that still have their text, newest
// (last recorded) first. The caller holds the statistics store's lock, and saves after a change.
//
// The edit operations name an entry by its time and its text, byte for byte, and act on the first
// such session in stored order (the oldest): two sessions of the same second and text are told apart
// only by their place. A blanked session (empty text) can no longer be named.

// One listed session, as the hub shows it.
struct HistoryEntry {
  std::uint64_t ts_unix = 0;
  std::string text;
  std::optional<std::string> app;
  std::uint32_t words = 0;
  std::optional<std::string> tag;
  std::optional<TransformOutput> transform;
  bool clip = false;
  std::optional<std::string> cloud_instruction;

  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

// Up to `limit` sessions with a text, newest first; clips and transforms of the selection included.
std::vector<HistoryEntry> history_entries_newest_first(const StatsStore& store, std::uint64_t limit);
// Up to `limit` sessions with a transform, newest first.
std::vector<HistoryEntry> transform_history_page(const StatsStore& store, std::uint64_t limit);

// Every distinct non-empty tag, in byte order (capitals before small letters).
std::vector<std::string> history_tags(const StatsStore& store);

// One page of a filtered history: its list items and how many matches follow it.
struct HistoryPage {
  std::vector<ListItem> items;
  std::uint64_t more = 0;
};

// Skips `offset` matches, newest first, and takes up to `limit`. With a query (the tag is then
// ignored) a session matches when one of its words, split at white space, folds like the query
// (fold_session_tag, the query folded whole: one with white space inside matches nothing). Else with
// a tag, when its tag folds like the given one. Else every session with a text matches.
HistoryPage history_page(const StatsStore& store, const std::optional<std::string>& tag,
                         const std::optional<std::string>& query, std::uint64_t offset, std::uint64_t limit);

// Replaces the named entry's text with `new_text` trimmed of white space; its counts, tag, app and
// transform stay. False, searching nothing, when the trimmed text is empty; false when no entry has
// that name.
bool edit_history_text(StatsStore& store, std::uint64_t ts_unix, std::string_view text,
                       std::string_view new_text);

// Sets or, with none or a tag whose canonical spelling (canonicalize_history_tag) is empty, clears the
// named entry's tag. The spelling is worked out among all sessions, the entry itself included. False
// when no entry has that name.
bool set_history_entry_tag(StatsStore& store, std::uint64_t ts_unix, std::string_view text,
                           std::optional<std::string_view> tag);

// Blanks the named entry (blank_session): false when no entry has that name.
bool blank_history_entry(StatsStore& store, std::uint64_t ts_unix, std::string_view text);

// Blanks every session; the counters and activity logs stay.
void blank_history_texts(StatsStore& store);

}  // namespace nuvra
