#pragma once

#include <expected>
#include <string>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/cloud_history_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The hub's changes of one cloud-history answer. Each holds the store's lock across the change and its
// save, so that no other change comes in between; a failed save leaves the answer as it is and shows
// as the store's notice. While the store's handle is not filled both answer false.

// "limit": up to that many answers, the last recorded first, as the file holds them; [] while the
// handle is not filled.
[[nodiscard]] std::expected<std::string, JsonError> get_cloud_history_command(
    StoreHandle<CloudHistoryStore>& cloud_history, const JsonNode& arguments);

// Removes every answer and saves; the lifetime and monthly counts stay. Null, also while the handle is
// not filled.
std::string clear_cloud_history_command(StoreHandle<CloudHistoryStore>& cloud_history);

// "id", "tag" (or null): the answer's tag, trimmed of white space; null or nothing left removes it.
// False when no answer has the id, and nothing is written then.
[[nodiscard]] std::expected<std::string, JsonError> set_cloud_history_tag_command(
    StoreHandle<CloudHistoryStore>& cloud_history, const JsonNode& arguments);

// "id", "text": the answer's text becomes `text` trimmed of white space; false when no answer has the
// id or nothing is left after trimming, and nothing changes then.
[[nodiscard]] std::expected<std::string, JsonError> set_cloud_history_text_command(
    StoreHandle<CloudHistoryStore>& cloud_history, const JsonNode& arguments);

// "id": removes the answer; false when none has the id.
[[nodiscard]] std::expected<std::string, JsonError> delete_cloud_history_entry_command(
    StoreHandle<CloudHistoryStore>& cloud_history, const JsonNode& arguments);

}  // namespace nuvra
