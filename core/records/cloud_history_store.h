#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_error.h"
#include "core/records/settings.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// Every answer a cloud language model gave the user, "cloud_history.json" under the store name
// "cloud_history", with a lifetime count and a count per local month that clearing, expiry and
// deletion never lower. The operations below are plain functions on the record: the caller holds the
// store's handle, passes the current time (Unix seconds) and saves. Each acts on the first item with
// the identifier (a damaged file may hold one twice).

struct CloudHistoryItem {
  std::uint64_t id = 0;
  std::uint64_t ts_unix = 0;  // when the answer was recorded; expiry counts from it
  CloudProvider provider = CloudProvider::Gemini;
  std::string instruction;
  std::string text;   // the answer; the user may replace it
  std::string model;  // as the provider reported it
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  bool truncated = false;          // cut off at the token limit
  std::optional<std::string> app;  // the application in front
  // Never empty nor with white space at either end when set here; kept as read from a file.
  std::optional<std::string> tag;

  friend bool operator==(const CloudHistoryItem&, const CloudHistoryItem&) = default;
};

struct CloudHistoryStore {
  std::vector<CloudHistoryItem> items;  // oldest first, in the order recorded
  std::uint64_t lifetime_actions = 0;
  // Answers per local month, keyed "{:04}-{:02}" (local_month.h); byte order is calendar order.
  std::map<std::string, std::uint64_t> actions_by_month;

  friend bool operator==(const CloudHistoryStore&, const CloudHistoryStore&) = default;
};

CloudHistoryStore default_cloud_history_store();
// One item as the file and the pages hold it: every key in declaration order, an absent app or tag as
// null.
nlohmann::ordered_json cloud_history_item_json(const CloudHistoryItem& item);
// Every key is written, the months in ascending order; an absent app or tag as null.
[[nodiscard]] std::expected<std::string, JsonError> serialize_cloud_history_store(
    const CloudHistoryStore& store);
// The store's three keys are optional and refuse null; a month named twice keeps its later count.
// Every item key is required except "app" and "tag" (none when absent or null); token counts are
// 32-bit and "provider" is one of the settings' provider names exactly.
[[nodiscard]] std::expected<CloudHistoryStore, JsonError> deserialize_cloud_history_store(
    std::string_view text);

inline constexpr JsonStore<CloudHistoryStore> cloud_history_store{
    "cloud_history", cloud_history_file_name, default_cloud_history_store, serialize_cloud_history_store,
    deserialize_cloud_history_store};

// Never fails (json_store.h). `path` is the full path of "cloud_history.json".
CloudHistoryStore open_cloud_history_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_cloud_history_store(const CloudHistoryStore& store,
                                                                       const std::filesystem::path& path);

// Records a new answer: the item gets the next identifier (store_arithmetic.h) and is appended, and
// the lifetime count and the count of the local month of its `ts_unix` (under the hub's time-zone
// offset, local_month.h) rise by one. Answers the identifier, or none, changing nothing, when the
// largest identifier present leaves none to give.
std::optional<std::uint64_t> add_cloud_history_item(CloudHistoryStore& store, CloudHistoryItem item,
                                                    std::int32_t offset_minutes);

// Removes every item; the counts stay.
void clear_cloud_history_items(CloudHistoryStore& store);

// Moves out, in list order, every item whose `ts_unix` + `retention` <= `now`; no retention
// (indefinite) expires nothing, and an item whose expiry lies beyond 64 bits never expires. The
// counts stay.
std::vector<CloudHistoryItem> prune_expired_cloud_history(CloudHistoryStore& store, std::uint64_t now,
                                                          std::optional<std::uint64_t> retention);

// Moves the first item with the identifier out; the counts stay.
std::optional<CloudHistoryItem> take_cloud_history_item(CloudHistoryStore& store, std::uint64_t id);

// Copies of the last `limit` items, last recorded first.
std::vector<CloudHistoryItem> newest_cloud_history_items(const CloudHistoryStore& store, std::uint64_t limit);

// Sets the tag trimmed of white space; none, or one that trims to nothing, removes it.
bool set_cloud_history_item_tag(CloudHistoryStore& store, std::uint64_t id,
                                std::optional<std::string_view> tag);

// Replaces the answer's text, trimmed of white space. A text that trims to nothing is refused (false)
// whether or not the item exists.
bool set_cloud_history_item_text(CloudHistoryStore& store, std::uint64_t id, std::string_view text);

}  // namespace nuvra
