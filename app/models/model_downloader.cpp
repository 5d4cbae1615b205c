/*
 * Brings model files onto the disk, from a shipped copy or over HTTP, and reports on them. A claim
 * in the state table starts the work; download_model_file then tries the shipped copy and after it
 * the network, and ends the claim through report_installed or report_failure. Both ways write a
 * partial file, check its SHA-256 and only then rename it over the installed path. The state table
 * is shared between threads under its own lock, while a separate mutex and counter track the
 * running download threads so that the destructor can wait for them.
 */
#include "app/models/model_downloader.h"

#include <fmt/format.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "app/net/http_download.h"
#include "core/crypto/sha256_digest.h"
#include "core/runtime/log_line.h"
#include "core/runtime/thread_spawn.h"
#include "core/storage/file_names.h"

namespace nuvra {
namespace {

constexpr int download_attempts = 3;

// Any file-system object counts, a dangling link included: it would stand in the way of the rename.
bool path_exists(const std::filesystem::path& path) {
  // The overload with an error code is used so that a failed lookup gives an answer instead of an
  // exception.
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Attempt 2 waits 2 s and attempt 3 waits 5 s; the first attempt starts at once and does not ask.
std::uint64_t wait_before_attempt_ms(int attempt) { return attempt == 2 ? 2'000 : 5'000; }

// Multiplies before dividing to keep whole percents: 199 of 200 gives 99, rounded down. The result
// can pass 100 when more arrives than the total foretold, and a total of 0 gives 0 instead of a
// division by zero.
std::uint64_t percent_of(std::uint64_t received, std::uint64_t total) {
  return total == 0 ? 0 : received * 100 / total;
}

// The most a download may bring: the pinned file's length and 1 % more. A server that sends (or
// announces) more is not sending the pinned file, and would otherwise fill the disk before the
// checksum could tell.
std::uint64_t max_download_bytes(const ModelCatalogueEntry& row) {
  // Integer division rounds the allowance down: 1000 bytes allow 1010, and a file under 100 bytes
  // gets no allowance.
  return row.file_bytes + row.file_bytes / 100;
}

std::string too_large_text(const ModelCatalogueEntry& row) {
  return fmt::format("{} is larger than expected (more than {} bytes)", row.file_name,
                     max_download_bytes(row));
}

// Copies a shipped model to the partial path the way a download writes it: into a new owner-only
// file that is on the disk before it is renamed over the installed one, so that a power loss cannot
// leave a working model replaced by an unwritten file. Answers the bytes copied.
[[nodiscard]] std::expected<std::uint64_t, std::string> copy_to_partial_file(
    FileOperations& files, const std::filesystem::path& shipped, const std::filesystem::path& partial) {
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // A failed stream call may leave errno at 0, which as an error code would read as success, so
  // EIO stands in for it.
  const auto system_error = [] { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); };
  errno = 0;
  const std::unique_ptr<std::FILE, Close> source(std::fopen(shipped.c_str(), "rbe"));  // close-on-exec
  if (!source) return std::unexpected(system_error().message());
  const auto file = files.create_new_file(partial);
  if (!file) return std::unexpected(file.error().message());

  // One buffer serves the whole copy, so memory use does not grow with the size of the model.
  std::vector<std::uint8_t> chunk(sha256_file_chunk_bytes);
  std::uint64_t copied = 0;
  std::error_code error;
  while (!error) {
    const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), source.get());
    if (read > 0) error = files.write(*file, ByteView(chunk.data(), read));
    copied += read;
    // A short read means the end of the file or a read error, and only ferror tells them apart. A
    // file of exactly two chunks takes a third read, which returns 0, writes nothing and ends the
    // loop.
    if (read < chunk.size()) {
      if (!error && std::ferror(source.get())) error = system_error();
      break;
    }
  }
  if (!error) error = files.flush_to_disk(*file);
  // Closed on success and failure alike, so the descriptor does not leak. The first error is the
  // one reported; a close error counts only when nothing failed before it.
  const std::error_code closed = files.close(*file);
  if (!error) error = closed;
  if (error) return std::unexpected(error.message());
  return copied;
}

// Streams one attempt's body into the partial file and its digest, and reports progress once per
// whole percent.
class ModelFileReceiver final : public HttpBodyReceiver {
 public:
  // The downloader, the row and the file operations are held by reference and must outlive the
  // receiver.
  ModelFileReceiver(ModelDownloader& downloader, const ModelCatalogueEntry& row, FileOperations& files,
                    std::filesystem::path partial, std::function<void(const ModelDownloadStatus&)> emit,
                    std::function<bool()> installed_exists)
      : downloader_(downloader),
        row_(row),
        files_(files),
        partial_(std::move(partial)),
        emit_(std::move(emit)),
        installed_exists_(std::move(installed_exists)) {}

  // Closes the file of a transfer that broke off before finish(). After finish() the optional is
  // empty, so the descriptor is not closed twice.
  ~ModelFileReceiver() override {
    if (file_) (void)files_.close(*file_);
  }

  [[nodiscard]] std::expected<void, std::string> begin(std::optional<std::uint64_t> content_length) override {
    // Tested before the partial file is touched, so an oversized announcement costs no disk write.
    if (content_length && *content_length > max_download_bytes(row_)) {
      return std::unexpected(too_large_text(row_));
    }
    // Without an announced length the catalogue's size serves as the total. It only feeds the
    // progress figures; the size limit comes from the row in either case.
    total_ = content_length.value_or(row_.size_bytes);
    // A leftover of an earlier attempt or run is replaced; the new file is never opened through a link.
    (void)files_.remove(partial_);
    auto file = files_.create_new_file(partial_);
    if (!file) return std::unexpected(file.error().message());
    file_ = *file;
    return {};
  }

  [[nodiscard]] std::expected<void, std::string> receive(std::span<const char> piece) override {
    // Compares with the room left instead of adding, so the sum cannot overflow. The room cannot
    // wrap below zero, because received_ grows only after this test: with a limit of 1010 and 1000
    // received, a piece of 10 passes and one of 11 fails.
    if (piece.size() > max_download_bytes(row_) - received_) return std::unexpected(too_large_text(row_));
    if (const std::error_code error = files_.write(*file_, as_byte_view(piece))) {
      return std::unexpected(error.message());
    }
    // Hashing the pieces as they arrive spares a second read of the file. Digest and count move on
    // only after the write succeeded.
    digest_.update(piece);
    received_ += piece.size();
    // The table is updated for each piece, so a status query sees the exact count even between two
    // events.
    downloader_.set_download_progress(row_.kind, received_, total_);
    const std::uint64_t percent = percent_of(received_, total_);
    // The optional is empty at first, so the first piece is reported even at 0 %. With a total of
    // 1000 and pieces of 4 bytes, 4 sends 0 %, 8 sends nothing and 12 sends 1 %.
    if (!last_percent_ || *last_percent_ != percent) {
      last_percent_ = percent;
      emit_(ModelDownloadStatus{.kind = row_.kind,
                                .filename = row_.file_name,
                                .exists = installed_exists_(),
                                .downloading = true,
                                .bytes_downloaded = received_,
                                .total_bytes = total_,
                                .error = std::nullopt,
                                .corrupted = false});
    }
    return {};
  }

  // Flushes and closes the file and answers the body's digest.
  [[nodiscard]] std::expected<std::string, std::string> finish() {
    // Needs a begin() that succeeded, since the optional is read without a test. It is emptied
    // before anything can fail, which hands the duty to close from the destructor to this method.
    const int file = *file_;
    file_.reset();
    const std::error_code flushed = files_.flush_to_disk(file);
    // Runs before either result is looked at, so a failed flush still closes the file.
    const std::error_code closed = files_.close(file);
    if (flushed) return std::unexpected(flushed.message());
    if (closed) return std::unexpected(closed.message());
    return digest_.finish_hex();
  }

 private:
  static ByteView as_byte_view(std::span<const char> piece) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
  }

  ModelDownloader& downloader_;
  const ModelCatalogueEntry& row_;
  FileOperations& files_;
  std::filesystem::path partial_;
  std::function<void(const ModelDownloadStatus&)> emit_;
  std::function<bool()> installed_exists_;
  // Holds a descriptor exactly while this object has to close it.
  std::optional<int> file_;
  Sha256Digest digest_;
  std::uint64_t received_ = 0;
  std::uint64_t total_ = 0;
  std::optional<std::uint64_t> last_percent_;
};

}  // namespace

ModelDownloader::ModelDownloader(ModelDownloaderServices services) : services_(std::move(services)) {}

// The download threads are detached and use this object, so it must not go away before the last
// one has counted itself out.
ModelDownloader::~ModelDownloader() { wait_for_downloads(); }

const ModelCatalogueEntry& ModelDownloader::catalogue_entry(ModelKind kind) const {
  return model_catalogue_entry(services_.catalogue, kind);
}

std::filesystem::path ModelDownloader::installed_path(ModelKind kind) const {
  return models_folder(services_.data_folder) / catalogue_entry(kind).file_name;
}

// The file test comes first and leaves the table alone, so a refusal for an installed model keeps
// the row's earlier error and counts.
bool ModelDownloader::claim_model_download(ModelKind kind, bool force) {
  // A forced claim keeps the installed file: it stays usable until its replacement is checked.
  if (!force && path_exists(installed_path(kind))) return false;
  return states_.claim(kind);
}

void ModelDownloader::set_download_progress(ModelKind kind, std::uint64_t bytes_downloaded,
                                            std::uint64_t total_bytes) {
  states_.set_progress(kind, bytes_downloaded, total_bytes);
}

void ModelDownloader::finish_download_status(ModelKind kind, std::optional<std::string> error) {
  states_.finish(kind, std::move(error));
}

bool ModelDownloader::verify_model_file(ModelKind kind) {
  const ModelCatalogueEntry& row = catalogue_entry(kind);
  const std::filesystem::path path = installed_path(kind);
  // Stays true for an absent file: nothing is damaged, the model is just not installed.
  bool usable = true;
  if (path_exists(path)) {
    // An unreadable file counts as a mismatched one; a row without a pin matches nothing.
    const auto matches = file_matches_sha256(path, row.sha256);
    usable = matches.has_value() && *matches;
    if (!usable) log(fmt::format("[kovi] downloader: {} failed its integrity check", row.file_name));
  }
  // Recorded before the status is built below, so that the event carries the new answer.
  states_.set_corrupted(kind, !usable);
  if (services_.events != nullptr) {
    // The status is rebuilt from the table and the disk, so a check made during a download still
    // reports that download as running.
    emit_download_progress(*services_.events, list_model_status()[static_cast<std::size_t>(kind)]);
  }
  return usable;
}

std::array<ModelDownloadStatus, 3> ModelDownloader::list_model_status() const {
  // The copy is taken under the table's lock; the file system is looked at without it.
  const auto states = states_.snapshot();
  std::array<ModelDownloadStatus, 3> statuses;
  for (const ModelKind kind : all_model_kinds) {
    const auto index = static_cast<std::size_t>(kind);
    const ModelCatalogueEntry& row = catalogue_entry(kind);
    ModelDownloadStatus& status = statuses[index];
    // Starts from what the catalogue and the disk say, which is the full answer for a model
    // without a table row; the row's values are laid over it below.
    status = ModelDownloadStatus{.kind = kind,
                                 .filename = row.file_name,
                                 .exists = path_exists(installed_path(kind)),
                                 .downloading = false,
                                 .bytes_downloaded = 0,
                                 .total_bytes = row.size_bytes,
                                 .error = std::nullopt,
                                 .corrupted = false};
    if (const auto& state = states[index]) {
      status.downloading = state->downloading;
      status.bytes_downloaded = state->bytes_downloaded;
      // A total of 0 means no progress has been recorded yet, so the catalogue's size stays.
      if (state->total_bytes != 0) status.total_bytes = state->total_bytes;
      status.error = state->error;
      // A file not yet checked is shown as not corrupted.
      status.corrupted = state->corrupted.value_or(false);
    }
  }
  return statuses;
}

// The claims are made on the caller's thread, so all claimed models already show as downloading
// when this returns, also those still waiting for their turn, and a second call skips them.
void ModelDownloader::start_model_downloads(std::span<const ModelKind> kinds) {
  std::vector<ModelKind> claimed;
  for (const ModelKind kind : kinds) {
    if (claim_model_download(kind, false)) claimed.push_back(kind);
  }
  if (!claimed.empty()) spawn_download_thread(std::move(claimed));
}

void ModelDownloader::force_redownload_model(ModelKind kind) {
  if (claim_model_download(kind, true)) spawn_download_thread({kind});
}

void ModelDownloader::wait_for_downloads() {
  std::unique_lock lock(threads_mutex_);
  // The predicate covers a spurious wake-up and the case where no thread was running to begin
  // with.
  threads_done_.wait(lock, [&] { return running_threads_ == 0; });
}

void ModelDownloader::spawn_download_thread(std::vector<ModelKind> kinds) {
  {
    // Counted before the thread exists; if the thread counted itself in, a wait called right after
    // the start could see 0 and return too early.
    std::lock_guard lock(threads_mutex_);
    ++running_threads_;
  }
  spawn_detached_thread("model download", [this, kinds = std::move(kinds)] {
    // Counted out also when a download panics: the thread ends either way.
    struct Finished {
      // Notifying with the lock still held keeps the condition variable alive during the call: a
      // destructor waiting on it cannot see 0 until the guard lets go.
      ModelDownloader& downloader;
      ~Finished() {
        std::lock_guard lock(downloader.threads_mutex_);
        --downloader.running_threads_;
        downloader.threads_done_.notify_all();
      }
    } finished{*this};
    for (const ModelKind kind : kinds) download_model_file(kind);
  });
}

// Expects the model to be claimed already. Each way out reports success or failure exactly once,
// and that report ends the claim; a return without one would leave the model marked as downloading
// and block later claims.
void ModelDownloader::download_model_file(ModelKind kind) {
  const ModelCatalogueEntry& row = catalogue_entry(kind);

  // Comes first because both ways of installing rename their file into this folder.
  if (const std::error_code error =
          services_.files.create_directories(models_folder(services_.data_folder))) {
    log(fmt::format("[kovi] downloader: couldn't create models dir: {}", error.message()));
    report_failure(row, error.message());
    return;
  }
  // Without a pin nothing could tell a good file from a damaged or forged one.
  if (row.sha256 == unpinned_model_sha256) {
    const std::string error =
        fmt::format("{} has no pinned checksum — refusing to install it", row.file_name);
    log("[kovi] downloader: " + error);
    report_failure(row, error);
    return;
  }

  // A success has already been reported inside the call. A shipped copy that is missing or bad is
  // only logged, and the claim stays open for the network attempts below.
  if (row.shipped && install_shipped_copy(row) == ShippedCopy::Installed) {
    log(fmt::format("[kovi] downloader: {} copied from bundled resources", row.file_name));
    if (services_.on_installed) services_.on_installed();
    return;
  }

  std::string last_error;
  // Three failing attempts spend 2 s + 5 s = 7 s waiting besides the transfers; there is no wait
  // after the last.
  for (int attempt = 1; attempt <= download_attempts; ++attempt) {
    if (attempt > 1) {
      services_.clock.sleep_ms(wait_before_attempt_ms(attempt));
      log(fmt::format("[kovi] downloader: retrying {} (attempt {}/{})", row.file_name, attempt,
                      download_attempts));
    }
    if (auto error = download_attempt(row)) {
      // Only the reason of the last attempt survives to the log and the hub. The claim is kept
      // between attempts, so the model goes on showing as downloading.
      last_error = std::move(*error);
      continue;
    }
    report_installed(row);
    log(fmt::format("[kovi] downloader: {} done", row.file_name));
    // Called after the claim has ended and the file stands under its final name.
    if (services_.on_installed) services_.on_installed();
    return;
  }
  log(fmt::format("[kovi] downloader: {} failed after {} attempts: {}", row.file_name, download_attempts,
                  last_error));
  report_failure(row, last_error);
}

ModelDownloader::ShippedCopy ModelDownloader::install_shipped_copy(const ModelCatalogueEntry& row) {
  // Calling an empty std::function would throw, so an unset resolver is turned into the same kind
  // of error as one that fails.
  auto folder = services_.resource_folder ? services_.resource_folder()
                                          : std::unexpected(std::string("no resource folder is known"));
  if (!folder) {
    log(
        fmt::format("[kovi] downloader: couldn't resolve the bundled resource dir for {} ({}) — falling back "
                    "to network",
                    row.file_name, folder.error()));
    return ShippedCopy::Unavailable;
  }
  const std::filesystem::path shipped = models_folder(*folder) / row.file_name;
  if (!path_exists(shipped)) {
    log(fmt::format("[kovi] downloader: no bundled {} at {} — falling back to network", row.file_name,
                    shipped.string()));
    return ShippedCopy::Unavailable;
  }

  const std::filesystem::path installed = installed_path(row.kind);
  const std::filesystem::path partial = partial_model_path(installed);
  // Shared exit for failures once the partial path is in play: it removes the partial file and
  // lets the caller go on to the network.
  const auto failed = [&](const std::string& why) {
    (void)services_.files.remove(partial);
    log(fmt::format("[kovi] downloader: {} bundled copy failed ({}), falling back to network", row.file_name,
                    why));
    return ShippedCopy::Unavailable;
  };
  // A leftover partial file is replaced, never written through.
  (void)services_.files.remove(partial);
  const auto copied = copy_to_partial_file(services_.files, shipped, partial);
  if (!copied) return failed(copied.error());
  // Reads back the copy, not the shipped file, so damage done while copying is caught as well.
  const auto matches = file_matches_sha256(partial, row.sha256);
  if (!matches) return failed(matches.error().message());
  if (!*matches) return failed(fmt::format("bundled {} failed its integrity check", row.file_name));
  // Must stay after the check: up to here a file already installed is untouched, and the rename
  // replaces it in one step.
  if (const std::error_code renamed = services_.files.rename(partial, installed)) {
    return failed(renamed.message());
  }
  (void)services_.files.flush_folder_to_disk(installed.parent_path());

  // Received and total are both set to the copied length, so the table shows a complete transfer
  // although no bytes came over the network.
  set_download_progress(row.kind, *copied, *copied);
  report_installed(row);
  return ShippedCopy::Installed;
}

// One attempt over the network; answers why it failed, or nothing once the file is installed. A
// failed attempt leaves no partial file behind.
std::optional<std::string> ModelDownloader::download_attempt(const ModelCatalogueEntry& row) {
  const std::filesystem::path installed = installed_path(row.kind);
  const std::filesystem::path partial = partial_model_path(installed);
  const auto failed = [&](std::string why) -> std::optional<std::string> {
    (void)services_.files.remove(partial);
    return why;
  };

  // A new receiver for each attempt starts the digest, the count and the last percent afresh;
  // nothing is resumed from an earlier attempt.
  ModelFileReceiver receiver(
      *this, row, services_.files, partial, [this](const ModelDownloadStatus& status) { emit(status); },
      [&] { return path_exists(installed); });
  const HttpDownloadRequest request{.url = row.download_url,
                                    .connect_timeout = services_.connect_timeout,
                                    .read_timeout = services_.read_timeout};
  if (auto transferred = http_download(request, receiver, services_.http_options); !transferred) {
    return failed(std::move(transferred.error().text));
  }
  // Has to come before the rename: it flushes and closes the partial file, so the installed name
  // is not moved to data still waiting to be written.
  auto digest = receiver.finish();
  if (!digest) return failed(std::move(digest.error()));
  if (!sha256_matches_pin(*digest, row.sha256)) {
    return failed(
        fmt::format("checksum mismatch for {} (expected {}, got {})", row.file_name, row.sha256, *digest));
  }
  if (const std::error_code renamed = services_.files.rename(partial, installed)) {
    return failed(fmt::format("couldn't finalize download: {}", renamed.message()));
  }
  (void)services_.files.flush_folder_to_disk(installed.parent_path());
  // The result of the folder flush is not counted, since the checked file already stands under its
  // final name.
  return std::nullopt;
}

void ModelDownloader::report_installed(const ModelCatalogueEntry& row) {
  // The table is changed before the event goes out, so a page that answers the event by asking for
  // the list finds the download ended. The table keeps its last byte count, while the event sends
  // 0.
  finish_download_status(row.kind, std::nullopt);
  emit(ModelDownloadStatus{.kind = row.kind,
                           .filename = row.file_name,
                           .exists = true,
                           .downloading = false,
                           .bytes_downloaded = 0,
                           .total_bytes = row.size_bytes,
                           .error = std::nullopt,
                           .corrupted = false});
}

void ModelDownloader::report_failure(const ModelCatalogueEntry& row, const std::string& error) {
  // Ends the claim before the event is sent, so a new download can be claimed in answer to it.
  finish_download_status(row.kind, error);
  // "exists" tells the truth: a failed forced re-download leaves the working file in place.
  emit(ModelDownloadStatus{.kind = row.kind,
                           .filename = row.file_name,
                           .exists = path_exists(installed_path(row.kind)),
                           .downloading = false,
                           .bytes_downloaded = 0,
                           .total_bytes = row.size_bytes,
                           .error = error,
                           .corrupted = false});
}

void ModelDownloader::emit(const ModelDownloadStatus& status) {
  if (services_.events != nullptr) emit_download_progress(*services_.events, status);
}

void ModelDownloader::log(const std::string& line) { write_log_line(services_.log, line); }

}  // namespace nuvra
