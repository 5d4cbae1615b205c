#pragma once

#include <expected>
#include <string>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/dictation_history.h"
#include "core/records/stats_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// The hub's dictation-history commands (dictation_history.h), each under the statistics store's lock
// for its whole step. Each answers the JSON text of its reply; a missing or mistyped argument is the
// argument error, with nothing changed. While the store is not initialised the lists are empty,
// load_more_history answers an empty page, the edits false and clear_history null. An edit that
// answers true has saved the store; a failed save keeps the change and only the store's notice tells.

// {"ts_unix","text","app","words","tag","transform","clip","cloud_instruction"}, absent values null,
// the transform {"kind","text"}.
std::string serialize_history_entry(const HistoryEntry& entry);

// `limit`: the newest entries with a text, or with a transform.
[[nodiscard]] std::expected<std::string, JsonError> get_history_command(StoreHandle<StatsStore>& stats,
                                                                        const JsonNode& arguments);
[[nodiscard]] std::expected<std::string, JsonError> get_transform_history_command(
    StoreHandle<StatsStore>& stats, const JsonNode& arguments);
// `tag` and `query` (string, null or absent), `offset`: a page of up to 6 list items, the tag and
// query echoed as received, `more` the number of further matches.
[[nodiscard]] std::expected<std::string, JsonError> load_more_history_command(StoreHandle<StatsStore>& stats,
                                                                              const JsonNode& arguments);
// Every distinct tag in use.
std::string get_tags_command(StoreHandle<StatsStore>& stats);
// `tsUnix`, `text`, `tag` (string, null or absent to clear it): whether the entry was found.
[[nodiscard]] std::expected<std::string, JsonError> set_history_tag_command(StoreHandle<StatsStore>& stats,
                                                                            const JsonNode& arguments);
// `tsUnix`, `text`, `newText`: whether the entry's text was replaced.
[[nodiscard]] std::expected<std::string, JsonError> set_history_text_command(StoreHandle<StatsStore>& stats,
                                                                             const JsonNode& arguments);
// `tsUnix`, `text`: whether the entry was found and blanked.
[[nodiscard]] std::expected<std::string, JsonError> delete_history_entry_command(
    StoreHandle<StatsStore>& stats, const JsonNode& arguments);
// Blanks every entry; null.
std::string clear_history_command(StoreHandle<StatsStore>& stats);

}  // namespace nuvra
