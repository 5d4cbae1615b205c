#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "core/local_model/model_catalogue.h"

namespace nuvra {

// What the program knows of one model's installs during this run. Never saved.
struct DownloadState {
  std::optional<std::string> error;  // why the last install failed
  std::uint64_t bytes_downloaded = 0;
  std::uint64_t total_bytes = 0;
  bool downloading = false;       // from the claim until the download ends
  std::optional<bool> corrupted;  // unknown until a check or a successful install
};

// One entry per catalogue row, created on first use. One lock guards the table and is held only
// while an entry is read or changed, never during file or network work; it is taken after no other
// lock of the downloader and no other lock is taken while it is held.
class ModelDownloadStates {
 public:
  // Marks the model as being downloaded (error cleared, received count 0; total and corrupted kept)
  // and answers true, unless a download of it is already running.
  bool claim(ModelKind kind);
  void set_progress(ModelKind kind, std::uint64_t bytes_downloaded, std::uint64_t total_bytes);
  // The end of a download: no error means success, which also clears `corrupted`; a failure keeps
  // the error text and leaves `corrupted` as it was.
  void finish(ModelKind kind, std::optional<std::string> error);
  void set_corrupted(ModelKind kind, bool corrupted);

  // A copy of the table, in catalogue order; rows never used are empty.
  std::array<std::optional<DownloadState>, 3> snapshot() const;

 private:
  DownloadState& entry(ModelKind kind);  // with mutex_ held

  mutable std::mutex mutex_;
  std::array<std::optional<DownloadState>, 3> entries_;
};

}  // namespace nuvra
