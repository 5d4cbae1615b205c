/*
 * Copies a stored recording into its view and derives the expiry: a start of 1000 with a retention
 * of 60 gives 1060.
 */
#include "core/documents/recording_view.h"

#include "core/stores/store_arithmetic.h"

namespace nuvra {

RecordingView recording_view(const RecordingItem& item, std::optional<std::uint64_t> retention_period) {
  std::optional<std::uint64_t> expires;
  if (retention_period) expires = saturating_add(item.created_ts, *retention_period);
  // The values are matched by position, so they must follow the field order of RecordingView.
  return {item.id, item.created_ts, item.duration_secs, item.file_name, expires, item.transcript};
}

}  // namespace nuvra
