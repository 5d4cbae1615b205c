#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grammar/voice_command.h"
#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"

namespace nuvra {

// The history and statistics source, "stats.json" under the store name "stats": one record per
// recorded session (a dictation, a clip or a transform of the selected text) and the lifetime
// counters and activity logs of drafts and snippet expansions. Each counter rises together with its
// log, which gets the current Unix time appended; nothing shortens a log. The whole history is one
// file, rewritten and resealed at every change.

struct TransformOutput {
  TransformKind kind = TransformKind::Bullets;
  std::string text;  // the transformed text

  friend bool operator==(const TransformOutput&, const TransformOutput&) = default;
};

struct SessionRecord {
  std::uint64_t ts_unix = 0;  // with `text`, what identifies the session in the history
  std::uint32_t words = 0;
  std::uint32_t duration_ms = 0;  // speaking time; 0 for clips and transforms
  std::uint32_t chars = 0;        // Unicode scalar values of the text
  std::string text;               // empty once the entry was blanked
  std::optional<std::string> app;
  std::optional<std::string> tag;
  std::optional<TransformOutput> transform;
  bool clip = false;  // true for a clip and for a transform of the selected text
  // Only ever read from a file and written back as read.
  std::optional<std::string> cloud_instruction;

  friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

struct StatsStore {
  std::vector<SessionRecord> sessions;  // in the order recorded
  std::uint64_t lifetime_emails_drafted = 0;
  std::uint64_t lifetime_emails_sent = 0;  // held and written back as read
  std::vector<std::uint64_t> email_activity_log;
  std::uint64_t lifetime_whatsapp_drafted = 0;
  std::uint64_t lifetime_whatsapp_sent = 0;  // held and written back as read
  std::vector<std::uint64_t> whatsapp_activity_log;
  std::uint64_t lifetime_snippets_expanded = 0;
  std::vector<std::uint64_t> snippet_activity_log;

  friend bool operator==(const StatsStore&, const StatsStore&) = default;
};

StatsStore default_stats_store();
// Every key is written; an absent app, tag, transform or cloud instruction as null.
[[nodiscard]] std::expected<std::string, JsonError> serialize_stats_store(const StatsStore& store);
// The store's nine keys are optional and refuse null. A session needs "ts_unix", "words",
// "duration_ms" and "chars" (the last three 32-bit); "text" defaults to empty and "clip" to false
// (null refused); "app", "tag", "transform" and "cloud_instruction" to none (null allowed). A
// transform needs "kind" (a transform kind's stored name, exactly) and "text".
[[nodiscard]] std::expected<StatsStore, JsonError> deserialize_stats_store(std::string_view text);
// The same reading through a parsed document. deserialize_stats_store reads a well-formed store
// straight from its text (stats_store_stream.h) and leaves every other text to this reader, which
// decides it and words the error.
[[nodiscard]] std::expected<StatsStore, JsonError> deserialize_stats_store_document(std::string_view text);

inline constexpr JsonStore<StatsStore> stats_store{"stats", stats_file_name, default_stats_store,
                                                   serialize_stats_store, deserialize_stats_store};

// Counting and recording sessions on the store as it stands: the caller holds the store's lock and
// saves afterwards (app/records/session_records.h).

// The pieces of the text between runs of Unicode White_Space: "Hello,   world" has 2, a blank text
// none. Held at the largest 32-bit value.
std::uint32_t count_words(std::string_view text);
// The Unicode scalar values of the text ("naïve café" has 10), each ill-formed sequence counting as
// one (utf8.h). Held at the largest 32-bit value.
std::uint32_t count_characters(std::string_view text);
// Speaking time in milliseconds from seconds, worked out in 32-bit floating point and truncated: a
// negative or NaN duration gives 0, a product above 4,294,967,040 (the largest float below 2^32)
// gives 4,294,967,295.
std::uint32_t session_duration_ms(float duration_seconds);

// The spelling to store for `tag`: a copy of the tag of the first session, oldest first, whose tag
// folds like it (fold_session_tag), else its cleaned form (clean_session_tag), possibly empty. The
// first spelling ever stored wins: once "Work" is stored, "work", "WORK!" and "works" are stored as
// "Work".
std::string canonicalize_history_tag(const StatsStore& store, std::string_view tag);

// Appends a dictation session (not a clip, no transform, no cloud instruction), its tag, when given,
// in its canonical spelling. Answers the appended session.
SessionRecord& new_session_record(StatsStore& store, std::uint32_t words, std::uint32_t duration_ms,
                                  std::uint32_t chars, std::uint64_t ts_unix, std::string text,
                                  std::optional<std::string> app, std::optional<std::string> tag);
// Appends a clip of the selected text: words and characters counted from it, no speaking time, its
// tag, when given, in its canonical spelling.
void push_clip_session(StatsStore& store, std::string text, std::optional<std::string> tag,
                       std::uint64_t ts_unix, std::optional<std::string> app);
// Appends a transform of the selected text: counted from the input, not the output, no speaking time,
// no tag. It counts as a clip, so the statistics leave it out.
void push_transform_session(StatsStore& store, std::string input, TransformOutput output,
                            std::uint64_t ts_unix, std::optional<std::string> app);

// Each raises its lifetime counter by one (held at the largest value) and appends `ts_unix` to its log.
void push_email_activity(StatsStore& store, std::uint64_t ts_unix);
void push_whatsapp_drafted(StatsStore& store, std::uint64_t ts_unix);
void push_snippet_activity(StatsStore& store, std::uint64_t ts_unix);

// Gives every session tag the written form of the first session, in stored order, whose tag folds to
// the same form (fold_session_tag), so the history lists one tag where the user wrote several.
void unify_session_tags(StatsStore& store);

// Never fails (json_store.h); the opened store's tags are unified. `path` is the full path of
// "stats.json".
StatsStore open_stats_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_stats_store(const StatsStore& store,
                                                               const std::filesystem::path& path);

// Replaces a locked store's file with an empty store and unlocks it (store_reset.h).
[[nodiscard]] StoreResetResult reset_stats_store(StoreHandle<StatsStore>& handle);

}  // namespace nuvra
