#include "app/cloud/cloud_history_recording.h"

#include <utility>

namespace nuvra {

void record_cloud_history_item(StoreHandle<CloudHistoryStore>& history, const Clock& clock,
                               std::int32_t tz_offset_minutes, CloudProvider provider,
                               std::string instruction, const CloudReply& answer,
                               std::optional<std::string> app) {
  auto access = history.access();
  if (!access) return;
  CloudHistoryItem item;
  item.ts_unix = clock.unix_seconds();
  item.provider = provider;
  item.instruction = std::move(instruction);
  item.text = answer.text;
  item.model = answer.model;
  item.input_tokens = answer.input_tokens;
  item.output_tokens = answer.output_tokens;
  item.truncated = answer.truncated;
  item.app = std::move(app);
  if (!add_cloud_history_item(access->record(), std::move(item), tz_offset_minutes)) return;
  (void)access->save();  // reported by the store's notice; the item stays in memory
}

}  // namespace nuvra
