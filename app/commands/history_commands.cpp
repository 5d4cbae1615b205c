/*
 * Answers the page's calls on the dictation history: arguments are read, one step runs on the
 * statistics store and the result is written as JSON. Where a call has arguments, the reader's
 * finish is checked before the store is touched. Reads go through stats.read or
 * query_history_page, edits through change_and_save, whose bool becomes the answer except in
 * clear_history_command. Entries carry no id here, so an edit names its entry by timestamp and
 * text together.
 */
#include "app/commands/history_commands.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "app/commands/json_answers.h"
#include "app/records/history_records.h"
#include "app/records/record_change.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// The bar's and the hub's history pages hold six items.
constexpr std::uint64_t history_page_size = 6;

Json history_entry_json(const HistoryEntry& entry) {
  Json json = Json::object();
  json["ts_unix"] = entry.ts_unix;
  json["text"] = entry.text;
  json["app"] = json_or_null(entry.app);
  json["words"] = entry.words;
  json["tag"] = json_or_null(entry.tag);
  // The key is written in both cases, so a page finds null rather than a missing field for an
  // entry without a transform.
  if (entry.transform) {
    Json transform = Json::object();
    transform["kind"] = transform_kind_json_name(entry.transform->kind);
    transform["text"] = entry.transform->text;
    json["transform"] = std::move(transform);
  } else {
    json["transform"] = nullptr;
  }
  json["clip"] = entry.clip;
  json["cloud_instruction"] = json_or_null(entry.cloud_instruction);
  return json;
}

std::string history_entries_json(const std::vector<HistoryEntry>& entries) {
  Json array = Json::array();
  for (const HistoryEntry& entry : entries) array.push_back(history_entry_json(entry));
  return compact_json_answer(array);
}

template <class List>
std::expected<std::string, JsonError> limited_list(StoreHandle<StatsStore>& stats, const JsonNode& arguments,
                                                   List list) {
  JsonRecordReader fields(arguments);
  const std::uint64_t limit = fields.required("limit", read_u64);
  // The reader hands back plain values and reports a failure only at finish, so limit must not be
  // used before this check. The true is a dummy result that nobody reads.
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  // A store that isn't initialised gives no result, which becomes an empty vector and so the
  // answer [].
  return history_entries_json(stats.read([&](const StatsStore& store) { return list(store, limit); })
                                  .value_or(std::vector<HistoryEntry>{}));
}

// The arguments that name one entry.
struct EntryName {
  std::uint64_t ts_unix = 0;
  std::string text;
};

// The caller must still call finish, because a missing or mistyped key shows up only there. It may
// read further fields from the same reader first, as the tag and text edits do.
EntryName read_entry_name(JsonRecordReader& fields) {
  EntryName name;
  name.ts_unix = fields.required("tsUnix", read_u64);
  name.text = fields.required("text", read_string);
  return name;
}

}  // namespace

std::string serialize_history_entry(const HistoryEntry& entry) {
  return compact_json_answer(history_entry_json(entry));
}

std::expected<std::string, JsonError> get_history_command(StoreHandle<StatsStore>& stats,
                                                          const JsonNode& arguments) {
  return limited_list(stats, arguments, history_entries_newest_first);
}

std::expected<std::string, JsonError> get_transform_history_command(StoreHandle<StatsStore>& stats,
                                                                    const JsonNode& arguments) {
  return limited_list(stats, arguments, transform_history_page);
}

std::expected<std::string, JsonError> load_more_history_command(StoreHandle<StatsStore>& stats,
                                                                const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  ListPage page;
  page.kind = ListKind::History;
  page.tag = fields.optional("tag", read_string);
  page.query = fields.optional("query", read_string);
  const std::uint64_t offset = fields.required("offset", read_u64);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  // The tag and query are passed without being moved out, since the same page object is serialized
  // below and echoes them. With offset 12, this asks for at most six matches from there on.
  HistoryPage found = query_history_page(stats, page.tag, page.query, offset, history_page_size);
  page.items = std::move(found.items);
  page.more = found.more;
  return serialize_list_page(page);
}

std::string get_tags_command(StoreHandle<StatsStore>& stats) {
  const std::vector<std::string> tags = stats.read(history_tags).value_or(std::vector<std::string>{});
  return compact_json_answer(Json(tags));
}

std::expected<std::string, JsonError> set_history_tag_command(StoreHandle<StatsStore>& stats,
                                                              const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const EntryName name = read_entry_name(fields);
  const std::optional<std::string> tag = fields.optional("tag", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(change_and_save(
      stats, [&](StatsStore& store) { return set_history_entry_tag(store, name.ts_unix, name.text, tag); }));
}

std::expected<std::string, JsonError> set_history_text_command(StoreHandle<StatsStore>& stats,
                                                               const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const EntryName name = read_entry_name(fields);
  const std::string new_text = fields.required("newText", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  // name.text is the old text, used to find the entry. Once it is replaced, a page has to send the
  // new text to name the entry again.
  return bool_json_answer(change_and_save(
      stats, [&](StatsStore& store) { return edit_history_text(store, name.ts_unix, name.text, new_text); }));
}

std::expected<std::string, JsonError> delete_history_entry_command(StoreHandle<StatsStore>& stats,
                                                                   const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const EntryName name = read_entry_name(fields);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(change_and_save(
      stats, [&](StatsStore& store) { return blank_history_entry(store, name.ts_unix, name.text); }));
}

std::string clear_history_command(StoreHandle<StatsStore>& stats) {
  (void)change_and_save(stats, [](StatsStore& store) {
    // No lookup can miss here, so the step always reports a change. The outcome is dropped because
    // the answer is null either way.
    blank_history_texts(store);
    return true;
  });
  return null_json_answer();
}

}  // namespace nuvra
