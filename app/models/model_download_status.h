#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/local_model/model_catalogue.h"
#include "platform/event_sink.h"

namespace nuvra {

inline constexpr std::string_view download_progress_event = "kovi://hub/download-progress";

// One model as the hub shows it.
struct ModelDownloadStatus {
  ModelKind kind;
  std::string filename;
  bool exists = false;  // the installed path exists
  bool downloading = false;
  std::uint64_t bytes_downloaded = 0;
  std::uint64_t total_bytes = 0;
  std::optional<std::string> error;
  bool corrupted = false;
};

// {"kind":…,"filename":…,"exists":…,"downloading":…,"bytes_downloaded":…,"total_bytes":…,"error":…,
// "corrupted":…} in that order, without white space.
std::string model_download_status_json(const ModelDownloadStatus& status);
// The statuses as one JSON array.
std::string model_download_statuses_json(std::span<const ModelDownloadStatus> statuses);

// Sends the status to the hub window ("main") only. Sending is fire-and-forget: nothing to report.
void emit_download_progress(EventSink& events, const ModelDownloadStatus& status);

}  // namespace nuvra
