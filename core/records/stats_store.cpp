#include "core/records/stats_store.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/json/json_fields.h"
#include "core/records/session_tag_folding.h"
#include "core/records/stats_store_stream.h"

namespace nuvra {
namespace {

[[nodiscard]] std::expected<TransformOutput, JsonError> read_transform_output(const JsonNode& node) {
  JsonRecordReader fields(node);
  TransformOutput output;
  output.kind = fields.required("kind", deserialize_transform_kind);
  output.text = fields.required("text", read_string);
  return fields.finish(std::move(output));
}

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

}  // namespace

StatsStore default_stats_store() { return {}; }

std::expected<std::string, JsonError> serialize_stats_store(const StatsStore& store) {
  return write_stats_store_json(store);
}

std::expected<StatsStore, JsonError> deserialize_stats_store(std::string_view text) {
  if (std::optional<StatsStore> store = read_stats_store_json_directly(text)) return std::move(*store);
  return deserialize_stats_store_document(text);
}

std::expected<StatsStore, JsonError> deserialize_stats_store_document(std::string_view text) {
  return read_json_text(text, read_stats_store);
}

void unify_session_tags(StatsStore& store) {
  // Folding lower-cases through ICU, so each distinct written tag is folded once: a long history
  // holds few distinct tags.
  std::unordered_map<std::string, std::string> first_by_folded;
  std::unordered_map<std::string, std::string> written_form_of;
  for (SessionRecord& session : store.sessions) {
    if (!session.tag) continue;
    auto known = written_form_of.find(*session.tag);
    if (known == written_form_of.end()) {
      const std::string& first =
          first_by_folded.try_emplace(fold_session_tag(*session.tag), *session.tag).first->second;
      known = written_form_of.emplace(*session.tag, first).first;
    }
    if (*session.tag != known->second) session.tag = known->second;
  }
}

StatsStore open_stats_store(const std::filesystem::path& path) {
  StatsStore store = open_json_store(stats_store, path);
  unify_session_tags(store);
  return store;
}

std::expected<void, StoreError> save_stats_store(const StatsStore& store, const std::filesystem::path& path) {
  return save_json_store(stats_store, store, path);
}

StoreResetResult reset_stats_store(StoreHandle<StatsStore>& handle) { return reset_locked_store(handle); }

}  // namespace nuvra
