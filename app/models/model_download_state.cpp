/*
 * Keeps the download state of each model in a table indexed by the numeric value of ModelKind,
 * with one mutex around each public operation. A download runs through claim, then set_progress as
 * bytes arrive, then finish. The table does not enforce that order: only claim looks at the
 * running flag, to turn away a second download.
 */
#include "app/models/model_download_state.h"

#include <cstddef>
#include <utility>

namespace nuvra {

DownloadState& ModelDownloadStates::entry(ModelKind kind) {
  auto& slot = entries_[static_cast<std::size_t>(kind)];
  if (!slot) slot.emplace();
  return *slot;
}

bool ModelDownloadStates::claim(ModelKind kind) {
  std::lock_guard lock(mutex_);
  DownloadState& state = entry(kind);
  if (state.downloading) return false;
  state.downloading = true;
  state.error.reset();
  state.bytes_downloaded = 0;
  return true;
}

void ModelDownloadStates::set_progress(ModelKind kind, std::uint64_t bytes_downloaded,
                                       std::uint64_t total_bytes) {
  std::lock_guard lock(mutex_);
  DownloadState& state = entry(kind);
  state.bytes_downloaded = bytes_downloaded;
  state.total_bytes = total_bytes;
}

void ModelDownloadStates::finish(ModelKind kind, std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  DownloadState& state = entry(kind);
  state.downloading = false;
  // Set to false, not emptied: after a success the file is known to be good.
  if (!error) state.corrupted = false;
  state.error = std::move(error);
}

void ModelDownloadStates::set_corrupted(ModelKind kind, bool corrupted) {
  std::lock_guard lock(mutex_);
  entry(kind).corrupted = corrupted;
}

std::array<std::optional<DownloadState>, 3> ModelDownloadStates::snapshot() const {
  std::lock_guard lock(mutex_);
  // The copy is complete before the guard releases the mutex, so no half-changed row is seen.
  return entries_;
}

}  // namespace nuvra
