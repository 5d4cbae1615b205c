#pragma once

// The dictation history's reads for the bar's pull-up list and the hub's paging, each under the
// statistics store's lock, taken alone and released before the caller sends anything.

#include <cstdint>
#include <optional>
#include <string>

#include "core/records/dictation_history.h"
#include "core/records/stats_store.h"
#include "core/stores/store_handle.h"

namespace nuvra {

// One page of the history filtered by a search word or a tag (history_page); an empty page while the
// handle is not filled.
HistoryPage query_history_page(StoreHandle<StatsStore>& stats, const std::optional<std::string>& tag,
                               const std::optional<std::string>& query, std::uint64_t offset,
                               std::uint64_t limit);

// The spelling the history holds for a spoken tag (canonicalize_history_tag), or the tag as spoken
// while the handle is not filled.
std::string history_tag_spelling(StoreHandle<StatsStore>& stats, const std::string& tag);

}  // namespace nuvra
