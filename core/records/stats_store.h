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
