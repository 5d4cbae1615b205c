/*
 * Converts the history of cloud answers to and from JSON and changes it in memory. Reading runs
 * from the text through the store reader to the item reader; writing takes the reverse path, and
 * the open and save functions hand both conversions to the generic store code through one
 * descriptor. The changing functions touch only the record passed in, so a change lasts beyond the
 * program only once the caller saves. The counts are kept apart from the items and are never
 * recomputed from them.
 */
#include "core/records/cloud_history_store.h"

#include <algorithm>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/stores/store_arithmetic.h"
#include "core/text/white_space_text.h"
#include "core/time/local_month.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// The fields are read without a check in between; finish then yields either the item or the error.
// A new key belongs here and in cloud_history_item_json under the same spelling, and making it
// required would reject files written before it existed.
[[nodiscard]] std::expected<CloudHistoryItem, JsonError> read_cloud_history_item(const JsonNode& node) {
  JsonRecordReader fields(node);
  CloudHistoryItem item;
  item.id = fields.required("id", read_u64);
  item.ts_unix = fields.required("ts_unix", read_u64);
  item.provider = fields.required("provider", read_enum(cloud_provider_json_names));
  item.instruction = fields.required("instruction", read_string);
  item.text = fields.required("text", read_string);
  item.model = fields.required("model", read_string);
  item.input_tokens = fields.required("input_tokens", read_u32);
  item.output_tokens = fields.required("output_tokens", read_u32);
  item.truncated = fields.required("truncated", read_bool);
  item.app = fields.optional("app", read_string);
  item.tag = fields.optional("tag", read_string);
  return fields.finish(std::move(item));
}

// An empty object reads as an empty store. The counts are taken as found: three items without a
// lifetime_actions key give a lifetime count of 0, not 3.
[[nodiscard]] std::expected<CloudHistoryStore, JsonError> read_cloud_history_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  CloudHistoryStore store;
  store.items = fields.defaulted("items", read_array_of(read_cloud_history_item), {});
  store.lifetime_actions = fields.defaulted("lifetime_actions", read_u64, 0);
  store.actions_by_month = fields.defaulted("actions_by_month", read_map_of(read_u64), {});
  return fields.finish(std::move(store));
}

// Gives the end iterator when no item matches, so callers test for it before use. Adding or
// erasing an item invalidates the result.
std::vector<CloudHistoryItem>::iterator find_item(CloudHistoryStore& store, std::uint64_t id) {
  return std::ranges::find(store.items, id, &CloudHistoryItem::id);
}

}  // namespace

CloudHistoryStore default_cloud_history_store() { return {}; }

// ordered_json keeps insertion order, so the order of these assignments is the key order of the
// output.
nlohmann::ordered_json cloud_history_item_json(const CloudHistoryItem& item) {
  Json json = Json::object();
  json["id"] = item.id;
  json["ts_unix"] = item.ts_unix;
  json["provider"] = json_enum_name(cloud_provider_json_names, item.provider);
  json["instruction"] = item.instruction;
  json["text"] = item.text;
  json["model"] = item.model;
  json["input_tokens"] = item.input_tokens;
  json["output_tokens"] = item.output_tokens;
  json["truncated"] = item.truncated;
  json["app"] = json_or_null(item.app);
  json["tag"] = json_or_null(item.tag);
  return json;
}

std::expected<std::string, JsonError> serialize_cloud_history_store(const CloudHistoryStore& store) {
  // Starting from an explicit array makes an empty history write [], since a default JSON value
  // would be written as null, which the reader refuses.
  Json items = Json::array();
  for (const CloudHistoryItem& item : store.items) items.push_back(cloud_history_item_json(item));
  Json json = Json::object();
  json["items"] = std::move(items);
  json["lifetime_actions"] = store.lifetime_actions;
  json["actions_by_month"] = Json(store.actions_by_month);
  return write_json_pretty(json);
}

std::expected<CloudHistoryStore, JsonError> deserialize_cloud_history_store(std::string_view text) {
  return read_json_text(text, read_cloud_history_store, StrictJsonOptions{{"actions_by_month"}});
}

CloudHistoryStore open_cloud_history_store(const std::filesystem::path& path) {
  return open_json_store(cloud_history_store, path);
}

std::expected<void, StoreError> save_cloud_history_store(const CloudHistoryStore& store,
                                                         const std::filesystem::path& path) {
  return save_json_store(cloud_history_store, store, path);
}

std::optional<std::uint64_t> add_cloud_history_item(CloudHistoryStore& store, CloudHistoryItem item,
                                                    std::int32_t offset_minutes) {
  // The identifier is settled before anything is changed, so a refusal leaves both counts and the
  // list as they were.
  const std::optional<std::uint64_t> id = next_record_id(store.items);
  if (!id) return std::nullopt;
  const YearMonth month = year_month_of(static_cast<std::int64_t>(item.ts_unix), offset_minutes);
  // Indexing the map creates a missing month at 0, so its first answer brings it to 1. At the
  // largest 64-bit value the count stays there instead of wrapping to 0.
  std::uint64_t& month_count = store.actions_by_month[year_month_key(month.year, month.month)];
  month_count = saturating_add(month_count, 1);
  store.lifetime_actions = saturating_add(store.lifetime_actions, 1);
  // Whatever identifier the caller put in the item is overwritten.
  item.id = *id;
  store.items.push_back(std::move(item));
  return id;
}

// New identifiers derive from the items present, so numbering afterwards starts as in a fresh
// store, and an identifier remembered from before may come to name another answer.
void clear_cloud_history_items(CloudHistoryStore& store) { store.items.clear(); }

// With `now` 1000 and a retention of 300, an item stamped 700 leaves and one stamped 701 stays. A
// retention of 0 is not the same as none: it removes everything stamped up to `now`.
std::vector<CloudHistoryItem> prune_expired_cloud_history(CloudHistoryStore& store, std::uint64_t now,
                                                          std::optional<std::uint64_t> retention) {
  if (!retention) return {};
  return move_out_expired(store.items, &CloudHistoryItem::ts_unix, now, *retention);
}

std::optional<CloudHistoryItem> take_cloud_history_item(CloudHistoryStore& store, std::uint64_t id) {
  const auto item = find_item(store, id);
  if (item == store.items.end()) return std::nullopt;
  CloudHistoryItem taken = std::move(*item);
  store.items.erase(item);
  return taken;
}

std::vector<CloudHistoryItem> newest_cloud_history_items(const CloudHistoryStore& store,
                                                         std::uint64_t limit) {
  // The minimum is taken in 64 bits before the signed conversion, so a huge limit becomes the item
  // count rather than a negative offset. With five items and a limit of 2, the fifth and then the
  // fourth are returned.
  const auto count = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(limit, store.items.size()));
  return {store.items.rbegin(), store.items.rbegin() + count};
}

bool set_cloud_history_item_tag(CloudHistoryStore& store, std::uint64_t id,
                                std::optional<std::string_view> tag) {
  // Stays empty for a missing or blank tag, and assigning it below then clears the stored one. "
  // work " is stored as "work".
  std::optional<std::string> trimmed;
  if (tag) {
    if (const std::string_view kept = trim_white_space(*tag); !kept.empty()) trimmed.emplace(kept);
  }
  const auto item = find_item(store, id);
  if (item == store.items.end()) return false;
  item->tag = std::move(trimmed);
  return true;
}

bool set_cloud_history_item_text(CloudHistoryStore& store, std::uint64_t id, std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return false;
  const auto item = find_item(store, id);
  if (item == store.items.end()) return false;
  // The new string is built before the old one is replaced, so `text` may be a view of this item's
  // current text.
  item->text = std::string(trimmed);
  return true;
}

}  // namespace nuvra
