#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/documents/recording_store.h"

namespace nuvra {

// A stored recording as the hub shows it: the item without its storage format, with the time it
// expires at (created_ts + the retention period; none when recordings are kept indefinitely, the
// largest time when the sum lies beyond 64 bits).
struct RecordingView {
  std::uint64_t id = 0;
  std::uint64_t created_ts = 0;
  std::uint32_t duration_secs = 0;
  std::string file_name;
  std::optional<std::uint64_t> expires_ts;
  std::optional<std::string> transcript;

  friend bool operator==(const RecordingView&, const RecordingView&) = default;
};

RecordingView recording_view(const RecordingItem& item, std::optional<std::uint64_t> retention_period);

}  // namespace nuvra
