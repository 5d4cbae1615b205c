/*
 * Turns plain WAV files that no item lists into ordinary recordings. Start-up first collects the
 * candidate names, then each file in turn has its header completed, gets an item and is sealed.
 * The control's lock is taken outside the file's mutex, and the file's mutex is released before
 * the item is added to the store. A file that cannot be completed is logged and skipped, without
 * stopping the others.
 */
#include "app/records/recording_recovery.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "audio/wav_repair.h"
#include "core/documents/recording_files.h"
#include "core/documents/recording_persistence.h"
#include "core/runtime/log_line.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/stores/store_status.h"

namespace nuvra {
namespace {

// The Unix seconds that a recording's file name carries: "recording-{seconds}.wav".
std::optional<std::uint64_t> name_stamp(std::string_view file_name) {
  constexpr std::string_view prefix = "recording-";
  // Needs a name already accepted as a recording file's, since the lengths are not checked here.
  // "recording-1700000000.wav" has 24 characters: less 10 for the prefix and 4 for the ending, 10
  // digits remain.
  const std::string_view digits = file_name.substr(prefix.size(), file_name.size() - prefix.size() - 4);
  std::uint64_t stamp = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), stamp);
  // A number too large for 64 bits gives an error, and characters after the digits leave the end
  // short; either way the caller falls back to the clock.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return stamp;
}

// Rounds to the nearest second, halves up: at 16000 Hz, 40,000 samples (2.5 s) give 48,000 /
// 16,000 = 3, while 39,999 give 2.
std::uint32_t whole_seconds(const CompletedWav& wav) {
  if (wav.sample_rate == 0) return 0;
  // Below 2^32 seconds: a file holds at most 2^30 samples.
  return static_cast<std::uint32_t>((wav.samples + wav.sample_rate / 2) / wav.sample_rate);
}

class Recovery {
 public:
  Recovery(StoreHandle<RecordingStore>& recordings, RecordingControl& control, const Clock& clock,
           FileOperations& files, std::FILE* log)
      : recordings_(recordings), control_(control), clock_(clock), files_(files), log_(log) {}

  void recover(const std::string& file_name) {
    const std::optional<std::filesystem::path> path =
        stored_recording_path(recordings_folder(recordings_), file_name);
    // Also protects name_stamp, which relies on the form of the name.
    if (!path) return;
    std::optional<AddedRecording> added;
    {
      const std::scoped_lock control_lock(control_.lock);
      added = complete_and_list(file_name, *path);
    }
    if (!added) return;
    log(fmt::format("[kovi] recovered the unfinished recording {} ({} s)", added->item.id,
                    added->item.duration_secs));
    // Sealed files are passed over by unlisted_recording_files, so a file whose item did not reach
    // the disk stays plain and a later start can find it again.
    if (added->saved) encrypt_recording_file(recordings_, {added->item.id, file_name}, {}, files_);
  }

 private:
  // The caller holds the control's lock. None means that no item was added, whether the file was
  // removed, left alone or already gone.
  std::optional<AddedRecording> complete_and_list(const std::string& file_name,
                                                  const std::filesystem::path& path) {
    std::expected<CompletedWav, WavRepairError> completed;
    {
      const std::scoped_lock file_lock(recording_file_mutex(recording_identity(file_name)));
      completed = complete_unfinished_wav(path);
      if (!completed && completed.error().kind == WavRepairError::Kind::NoAudio) {
        // Removed while the file's mutex is still held, so nobody else who takes it can use the
        // file between the check and the deletion.
        const std::error_code removed = files_.remove(path);
        log(fmt::format("[kovi] removed the unfinished recording {}: {}{}", file_name, completed.error().text,
                        removed ? " (removal failed: " + removed.message() + ")" : ""));
        return std::nullopt;
      }
    }
    if (!completed) {
      // Gone meanwhile (a reset): nothing to say.
      if (completed.error().kind == WavRepairError::Kind::Unreadable && !std::filesystem::exists(path))
        return std::nullopt;
      log(fmt::format("[kovi] left the unfinished recording {} as it is: {}", file_name,
                      completed.error().text));
      return std::nullopt;
    }
    const std::uint64_t started_ts = name_stamp(file_name).value_or(clock_.unix_seconds());
    return add_finished_recording(recordings_, {file_name, started_ts, whole_seconds(*completed)}, false);
  }

  void log(std::string_view line) { write_log_line(log_, line); }

  StoreHandle<RecordingStore>& recordings_;
  RecordingControl& control_;
  const Clock& clock_;
  FileOperations& files_;
  std::FILE* log_;
};

}  // namespace

std::vector<std::string> unlisted_recording_files(StoreHandle<RecordingStore>& recordings) {
  // With unknown items every file would look unlisted, and recordings already in the store would
  // be added a second time.
  if (!recordings.is_initialized() || is_store_locked(recordings_store.name)) return {};
  const auto listed = recordings.read([](const RecordingStore& store) {
    std::set<std::string> names;
    for (const RecordingItem& item : store.items) names.insert(item.file_name);
    return names;
  });
  if (!listed) return {};

  std::vector<std::string> unlisted;
  std::error_code error;
  // With the error code a missing folder gives an empty range instead of an exception, and so an
  // empty answer.
  for (const auto& entry : std::filesystem::directory_iterator(recordings_folder(recordings), error)) {
    const std::string name = entry.path().filename().string();
    std::error_code status_error;
    if (!is_recording_file_name(name) || listed->contains(name) || !entry.is_regular_file(status_error))
      continue;
    const auto sealed = is_encrypted_raw_file(entry.path());
    // A file whose state cannot be read is left out like a sealed one; only a file known to be
    // plain is offered for completion.
    if (sealed && !*sealed) unlisted.push_back(name);
  }
  // Directory order is unspecified; sorting makes the order in which items are added repeatable.
  std::sort(unlisted.begin(), unlisted.end());
  return unlisted;
}

void recover_unfinished_recordings(StoreHandle<RecordingStore>& recordings, RecordingControl& control,
                                   const std::vector<std::string>& file_names, const Clock& clock,
                                   FileOperations& files, std::FILE* log) {
  Recovery recovery(recordings, control, clock, files, log);
  for (const std::string& file_name : file_names) recovery.recover(file_name);
}

}  // namespace nuvra
