#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/cloud/cloud_types.h"
#include "core/records/cloud_history_store.h"
#include "core/records/settings.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// Keeps an answer a cloud model gave to the user's own instruction (a spoken cloud instruction or a
// quick entry; never the hub's connection test): appended with the next id and the clock's Unix time,
// counted in the lifetime count and in its local month under the hub's time-zone offset, and saved at
// once. `answer.text` is the text as the caller shows it. A failed save leaves the item in memory for
// the next save, reported by the store's notice only; before start-up filled the handle nothing happens.
void record_cloud_history_item(StoreHandle<CloudHistoryStore>& history, const Clock& clock,
                               std::int32_t tz_offset_minutes, CloudProvider provider,
                               std::string instruction, const CloudReply& answer,
                               std::optional<std::string> app);

}  // namespace nuvra
