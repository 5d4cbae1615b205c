#include "app/commands/cloud_history_commands.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/commands/json_answers.h"
#include "app/records/record_change.h"
#include "core/json/json_fields.h"

namespace nuvra {

std::expected<std::string, JsonError> get_cloud_history_command(StoreHandle<CloudHistoryStore>& cloud_history,
                                                                const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t limit = fields.required("limit", read_u64);
  auto read = fields.finish(limit);
  if (!read) return std::unexpected(std::move(read.error()));
  auto newest = cloud_history.read(
      [&](const CloudHistoryStore& store) { return newest_cloud_history_items(store, *read); });
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  if (newest) {
    for (const CloudHistoryItem& item : *newest) items.push_back(cloud_history_item_json(item));
  }
  return compact_json_answer(items);
}

std::string clear_cloud_history_command(StoreHandle<CloudHistoryStore>& cloud_history) {
  (void)change_and_save(cloud_history, [](CloudHistoryStore& store) {
    clear_cloud_history_items(store);
    return true;
  });
  return null_json_answer();
}

std::expected<std::string, JsonError> set_cloud_history_tag_command(
    StoreHandle<CloudHistoryStore>& cloud_history, const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  std::optional<std::string> tag = fields.optional("tag", read_string);
  auto read = fields.finish(std::move(tag));
  if (!read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(change_and_save(
      cloud_history, [&](CloudHistoryStore& store) { return set_cloud_history_item_tag(store, id, *read); }));
}

std::expected<std::string, JsonError> set_cloud_history_text_command(
    StoreHandle<CloudHistoryStore>& cloud_history, const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  std::string text = fields.required("text", read_string);
  auto read = fields.finish(std::move(text));
  if (!read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(change_and_save(cloud_history, [&](CloudHistoryStore& store) {
    return set_cloud_history_item_text(store, id, *read);
  }));
}

std::expected<std::string, JsonError> delete_cloud_history_entry_command(
    StoreHandle<CloudHistoryStore>& cloud_history, const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  auto read = fields.finish(id);
  if (!read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(change_and_save(cloud_history, [&](CloudHistoryStore& store) {
    return take_cloud_history_item(store, *read).has_value();
  }));
}

}  // namespace nuvra
