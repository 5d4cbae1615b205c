#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/models/model_download_state.h"
#include "app/models/model_download_status.h"
#include "app/net/https_post.h"
#include "core/local_model/model_catalogue.h"
#include "core/storage/file_operations.h"
#include "platform/clock.h"
#include "platform/event_sink.h"

namespace nuvra {

// Answers the folder that holds the program's shipped resources, or why it cannot tell.
using ResourceFolderResolver = std::function<std::expected<std::filesystem::path, std::string>()>;

// Everything the downloader reaches outside itself; what is held by reference must outlive it. Tests
// hand in a catalogue of small files served by a loopback server, a fake clock and a recording event
// sink.
struct ModelDownloaderServices {
  const ModelCatalogue& catalogue = model_catalogue();
  std::filesystem::path data_folder = {};
  ResourceFolderResolver resource_folder = {};
  // Null while the application handle has not been published: nothing is sent to the pages then.
  EventSink* events = nullptr;
  // The waits between download attempts go through it.
  Clock& clock;
  HttpClientOptions http_options = {};
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds read_timeout{30'000};
  // Called after every model file installed, from the thread that installed it: the speech-model
  // loader's start, so that a new speech model is picked up without a restart.
  std::function<void()> on_installed = {};
  FileOperations& files = system_file_operations();
  std::FILE* log = stderr;
};

// Installs the catalogue's model files into the models folder, from a copy shipped with the program
// or from the row's address, checks installed files against their pins and keeps the per-model state
// the hub shows. One per process; every member may be called from any thread.
//
// A file is installed only once its SHA-256 matches the row's pin: a row without a pin is never
// installed, and a file being replaced (a forced re-download) stays in place and usable until the
// new one has been checked and renamed over it. A download attempt fails as soon as the body would
// pass the row's size by more than 1 % (or its announced length does): "{file} is larger than
// expected (more than {bytes} bytes)".
class ModelDownloader {
 public:
  explicit ModelDownloader(ModelDownloaderServices services);
  // Waits for the download threads this downloader started (the program's one never ends).
  ~ModelDownloader();
  ModelDownloader(const ModelDownloader&) = delete;
  ModelDownloader& operator=(const ModelDownloader&) = delete;

  const ModelCatalogueEntry& catalogue_entry(ModelKind kind) const;
  std::filesystem::path installed_path(ModelKind kind) const;

  // True when the caller now owns a download of the model: it is not being downloaded already, and
  // it is not installed unless `force` is given (the installed file is kept either way).
  bool claim_model_download(ModelKind kind, bool force);
  void set_download_progress(ModelKind kind, std::uint64_t bytes_downloaded, std::uint64_t total_bytes);
  // The end of a claimed download; no error means success.
  void finish_download_status(ModelKind kind, std::optional<std::string> error);

  // True when the model is usable: absent, or present and matching its pin. Records the answer as the
  // model's "corrupted" and sends the model's status to the hub.
  bool verify_model_file(ModelKind kind);

  // The three models' statuses in catalogue order.
  std::array<ModelDownloadStatus, 3> list_model_status() const;

  // Installs one claimed model on the calling thread: from the shipped copy when the row may ship one
  // and a good copy is there, else by download with up to three attempts. Ends the claim and reports
  // the outcome to the hub and in the log; nothing to answer.
  void download_model_file(ModelKind kind);

  // Claims each model that is neither installed nor being downloaded and installs those, one after
  // another in the given order, on one new thread (none when nothing was claimed).
  void start_model_downloads(std::span<const ModelKind> kinds);

  // Claims the model with force and, when that succeeds, downloads it again on a new thread.
  void force_redownload_model(ModelKind kind);

  // Waits until no download thread of this downloader runs.
  void wait_for_downloads();

 private:
  enum class ShippedCopy { Installed, Unavailable };

  void spawn_download_thread(std::vector<ModelKind> kinds);
  ShippedCopy install_shipped_copy(const ModelCatalogueEntry& row);
  std::optional<std::string> download_attempt(const ModelCatalogueEntry& row);
  void report_installed(const ModelCatalogueEntry& row);
  void report_failure(const ModelCatalogueEntry& row, const std::string& error);
  void emit(const ModelDownloadStatus& status);
  void log(const std::string& line);

  const ModelDownloaderServices services_;
  ModelDownloadStates states_;

  // Download threads still running; the destructor waits for none. Taken alone.
  std::mutex threads_mutex_;
  std::condition_variable threads_done_;
  std::size_t running_threads_ = 0;
};

}  // namespace nuvra
