/*
 * Runs the history's page query and tag lookup inside the handle's read, so the filtering works on
 * the store in place and only the finished result leaves it.
 */
#include "app/records/history_records.h"

namespace nuvra {

HistoryPage query_history_page(StoreHandle<StatsStore>& stats, const std::optional<std::string>& tag,
                               const std::optional<std::string>& query, std::uint64_t offset,
                               std::uint64_t limit) {
  return stats.read([&](const StatsStore& store) { return history_page(store, tag, query, offset, limit); })
      .value_or(HistoryPage{});
}

std::string history_tag_spelling(StoreHandle<StatsStore>& stats, const std::string& tag) {
  return stats.read([&](const StatsStore& store) { return canonicalize_history_tag(store, tag); })
      .value_or(tag);
}

}  // namespace nuvra
