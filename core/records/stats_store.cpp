/*
 * Keeps a history of sessions with lifetime counts and activity logs, and turns it to and from
 * JSON. Text goes to a direct reader first, and to the document reader when that one gives
 * nothing. The push functions and new_session_record append to the StatsStore passed in and write
 * no file, so the caller saves. Tags are held to one spelling per folded form: open_stats_store
 * unifies those already stored, and canonical_tag fits a new one to them.
 */
#include "core/records/stats_store.h"

#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/json/json_fields.h"
#include "core/records/session_tag_folding.h"
#include "core/records/stats_store_stream.h"
#include "core/stores/store_arithmetic.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

[[nodiscard]] std::expected<TransformOutput, JsonError> read_transform_output(const JsonNode& node) {
  JsonRecordReader fields(node);
  TransformOutput output;
  output.kind = fields.required("kind", deserialize_transform_kind);
  output.text = fields.required("text", read_string);
  return fields.finish(std::move(output));
}

// Only the time stamp, words, duration and characters must be present. An absent text or clip
// takes its default, while an absent or null app, tag, transform or cloud_instruction stays
// without a value.
[[nodiscard]] std::expected<SessionRecord, JsonError> read_session_record(const JsonNode& node) {
  JsonRecordReader fields(node);
  SessionRecord session;
  session.ts_unix = fields.required("ts_unix", read_u64);
  session.words = fields.required("words", read_u32);
  session.duration_ms = fields.required("duration_ms", read_u32);
  session.chars = fields.required("chars", read_u32);
  session.text = fields.defaulted("text", read_string, std::string());
  session.app = fields.optional("app", read_string);
  session.tag = fields.optional("tag", read_string);
  session.transform = fields.optional("transform", read_transform_output);
  session.clip = fields.defaulted("clip", read_bool, false);
  session.cloud_instruction = fields.optional("cloud_instruction", read_string);
  return fields.finish(std::move(session));
}

// No key is required, so an empty object reads as an empty store.
[[nodiscard]] std::expected<StatsStore, JsonError> read_stats_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  StatsStore store;
  const auto log = read_array_of(read_u64);
  store.sessions = fields.defaulted("sessions", read_array_of(read_session_record), {});
  store.lifetime_emails_drafted = fields.defaulted("lifetime_emails_drafted", read_u64, 0);
  store.lifetime_emails_sent = fields.defaulted("lifetime_emails_sent", read_u64, 0);
  store.email_activity_log = fields.defaulted("email_activity_log", log, {});
  store.lifetime_whatsapp_drafted = fields.defaulted("lifetime_whatsapp_drafted", read_u64, 0);
  store.lifetime_whatsapp_sent = fields.defaulted("lifetime_whatsapp_sent", read_u64, 0);
  store.whatsapp_activity_log = fields.defaulted("whatsapp_activity_log", log, {});
  store.lifetime_snippets_expanded = fields.defaulted("lifetime_snippets_expanded", read_u64, 0);
  store.snippet_activity_log = fields.defaulted("snippet_activity_log", log, {});
  return fields.finish(std::move(store));
}

// A plain cast would wrap, turning 4,294,967,296 into 0; such a count is held at 4,294,967,295
// instead.
std::uint32_t held_to_u32(std::size_t count) {
  return count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(count);
}

std::optional<std::string> canonical_tag(const StatsStore& store, std::optional<std::string> tag) {
  if (!tag) return std::nullopt;
  return canonicalize_history_tag(store, *tag);
}

void push_activity(std::uint64_t& counter, std::vector<std::uint64_t>& log, std::uint64_t ts_unix) {
  // At the largest value the count stays there instead of wrapping to 0, while the log still gains
  // an entry.
  counter = saturating_add(counter, 1);
  log.push_back(ts_unix);
}

}  // namespace

StatsStore default_stats_store() { return {}; }

std::expected<std::string, JsonError> serialize_stats_store(const StatsStore& store) {
  return write_stats_store_json(store);
}

std::expected<StatsStore, JsonError> deserialize_stats_store(std::string_view text) {
  // An empty result is no error yet: the document reader then takes the same text from the start
  // and gives either the store or the JsonError to report.
  if (std::optional<StatsStore> store = read_stats_store_json_directly(text)) return std::move(*store);
  return deserialize_stats_store_document(text);
}

std::expected<StatsStore, JsonError> deserialize_stats_store_document(std::string_view text) {
  return read_json_text(text, read_stats_store);
}

std::uint32_t count_words(std::string_view text) { return held_to_u32(split_at_white_space(text).size()); }

// Counts scalar values, not bytes: a precomposed "é" is one character although it takes two bytes
// in UTF-8.
std::uint32_t count_characters(std::string_view text) { return held_to_u32(count_scalar_values(text)); }

// Drops the fraction of a millisecond: 1.5 seconds gives 1500, and 0.0019 seconds gives 1. Zero
// and negative durations give 0.
std::uint32_t session_duration_ms(float duration_seconds) {
  // 4,294,967,040 is the largest float below 2^32: every product up to it fits, every one above it
  // (infinity included) is held at the largest value. NaN compares false and gives 0.
  constexpr float largest_fitting = 4'294'967'040.0f;
  if (!(duration_seconds > 0.0f)) return 0;
  const float product = duration_seconds * 1000.0f;
  // Tested before the cast, since converting a float outside the target's range is undefined
  // behaviour in C++.
  if (product > largest_fitting) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(product);
}

// Returns the tag of the first session that folds to the same text, as it is written there: with
// "Work" in the history, "WORK" comes back as "Work". When none matches, the result is the new tag
// after clean_session_tag.
std::string canonicalize_history_tag(const StatsStore& store, std::string_view tag) {
  const std::string folded = fold_session_tag(tag);
  // Folding lower-cases through ICU; a long history holds few distinct written tags, so each is
  // folded once.
  std::unordered_set<std::string_view> other_forms;
  for (const SessionRecord& session : store.sessions) {
    if (!session.tag || other_forms.contains(*session.tag)) continue;
    if (fold_session_tag(*session.tag) == folded) return *session.tag;
    other_forms.insert(*session.tag);
  }
  return std::string(clean_session_tag(tag));
}

// Takes the counts and duration from the caller instead of working them out from text. The
// returned reference points into the sessions vector, so the next append may leave it dangling;
// finish filling in the record before then.
SessionRecord& new_session_record(StatsStore& store, std::uint32_t words, std::uint32_t duration_ms,
                                  std::uint32_t chars, std::uint64_t ts_unix, std::string text,
                                  std::optional<std::string> app, std::optional<std::string> tag) {
  // Resolved before the append, so the search sees only earlier sessions and the new tag cannot
  // match itself.
  std::optional<std::string> stored_tag = canonical_tag(store, std::move(tag));
  return store.sessions.emplace_back(SessionRecord{.ts_unix = ts_unix,
                                                   .words = words,
                                                   .duration_ms = duration_ms,
                                                   .chars = chars,
                                                   .text = std::move(text),
                                                   .app = std::move(app),
                                                   .tag = std::move(stored_tag),
                                                   .transform = std::nullopt,
                                                   .clip = false,
                                                   .cloud_instruction = std::nullopt});
}

void push_clip_session(StatsStore& store, std::string text, std::optional<std::string> tag,
                       std::uint64_t ts_unix, std::optional<std::string> app) {
  std::optional<std::string> stored_tag = canonical_tag(store, std::move(tag));
  // Both counts are taken before text is moved into the record, after which its contents are
  // unspecified.
  const std::uint32_t words = count_words(text);
  const std::uint32_t chars = count_characters(text);
  store.sessions.push_back(SessionRecord{.ts_unix = ts_unix,
                                         .words = words,
                                         .duration_ms = 0,
                                         .chars = chars,
                                         .text = std::move(text),
                                         .app = std::move(app),
                                         .tag = std::move(stored_tag),
                                         .transform = std::nullopt,
                                         .clip = true,
                                         .cloud_instruction = std::nullopt});
}

// The input is what gets counted and stored as text; the result goes into transform. Like a record
// from push_clip_session, this one has clip set and a duration of 0, so transform is what tells
// the two apart. It carries no tag.
void push_transform_session(StatsStore& store, std::string input, TransformOutput output,
                            std::uint64_t ts_unix, std::optional<std::string> app) {
  const std::uint32_t words = count_words(input);
  const std::uint32_t chars = count_characters(input);
  store.sessions.push_back(SessionRecord{.ts_unix = ts_unix,
                                         .words = words,
                                         .duration_ms = 0,
                                         .chars = chars,
                                         .text = std::move(input),
                                         .app = std::move(app),
                                         .tag = std::nullopt,
                                         .transform = std::move(output),
                                         .clip = true,
                                         .cloud_instruction = std::nullopt});
}

void push_email_activity(StatsStore& store, std::uint64_t ts_unix) {
  push_activity(store.lifetime_emails_drafted, store.email_activity_log, ts_unix);
}

void push_whatsapp_drafted(StatsStore& store, std::uint64_t ts_unix) {
  push_activity(store.lifetime_whatsapp_drafted, store.whatsapp_activity_log, ts_unix);
}

void push_snippet_activity(StatsStore& store, std::uint64_t ts_unix) {
  push_activity(store.lifetime_snippets_expanded, store.snippet_activity_log, ts_unix);
}

// Rewrites tags in place so that those which fold alike share the spelling found first in the
// vector: "Work", "WORK" and "work" in that order all become "Work". Untagged sessions are passed
// over.
void unify_session_tags(StatsStore& store) {
  // Folding lower-cases through ICU, so each distinct written tag is folded once: a long history
  // holds few distinct tags.
  std::unordered_map<std::string, std::string> first_by_folded;
  // Keyed by copies, not views, because the loop overwrites the tags it reads.
  std::unordered_map<std::string, std::string> written_form_of;
  for (SessionRecord& session : store.sessions) {
    if (!session.tag) continue;
    auto known = written_form_of.find(*session.tag);
    if (known == written_form_of.end()) {
      // try_emplace leaves an existing entry alone, so a later spelling is given the first one's
      // form instead of replacing it.
      const std::string& first =
          first_by_folded.try_emplace(fold_session_tag(*session.tag), *session.tag).first->second;
      known = written_form_of.emplace(*session.tag, first).first;
    }
    if (*session.tag != known->second) session.tag = known->second;
  }
}

StatsStore open_stats_store(const std::filesystem::path& path) {
  StatsStore store = open_json_store(stats_store, path);
  // Unified in memory after loading. Deserializing alone does not do this, and nothing here writes
  // the result back: it reaches the file with a later save.
  unify_session_tags(store);
  return store;
}

std::expected<void, StoreError> save_stats_store(const StatsStore& store, const std::filesystem::path& path) {
  return save_json_store(stats_store, store, path);
}

StoreResetResult reset_stats_store(StoreHandle<StatsStore>& handle) { return reset_locked_store(handle); }

}  // namespace nuvra
