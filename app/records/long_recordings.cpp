/*
 * Takes one long recording at a time from the microphone to a stored item. A start picks a file
 * name, opens the capture and fills the slot; with transcription on, a checkpoint thread shares
 * the buffer and decodes it pass by pass. A stop empties the slot, flags that thread to end,
 * closes the capture, adds the item and hands the transcription to a finalisation thread. The
 * control's lock orders starts against stops, while the slot's own mutex lets the current state be
 * read without waiting for either.
 */
#include "app/records/long_recordings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "core/documents/recording_persistence.h"
#include "core/runtime/log_line.h"
#include "core/stores/store_arithmetic.h"

namespace nuvra {
namespace {

std::uint32_t whole_seconds(std::optional<float> seconds) {
  // Written as a negated comparison so that NaN also gives 0; `*seconds <= 0.0f` would let it
  // through to the cast.
  if (!seconds || !(*seconds > 0.0f)) return 0;
  // Halves round away from zero: 2.5 s gives 3 and 0.4 s gives 0. The upper limit is tested before
  // the cast because converting a double that does not fit the integer is undefined.
  const double rounded = std::round(static_cast<double>(*seconds));
  return rounded >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())
             ? std::numeric_limits<std::uint32_t>::max()
             : static_cast<std::uint32_t>(rounded);
}

bool path_is_taken(const std::filesystem::path& path) {
  std::error_code error;
  // The link itself is examined, not its target, so a dangling link counts as taken too.
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

SpeechDecoderSource hook_speech_decoders(const AppHooks& hooks) {
  // The closure keeps a reference to `hooks`, which must therefore outlive the returned source.
  return [&hooks]() -> std::shared_ptr<SpeechDecoder> {
    std::optional<AsrEngine> engine = hooks.current_asr_engine.run();
    if (!engine) return nullptr;
    return engine_speech_decoder(std::move(*engine));
  };
}

LongRecordings::LongRecordings(LongRecordingServices services) : services_(std::move(services)) {}

// With a last stamp of 1000, a start at 1000 or at 900 gives recording-1001.wav, and a start at
// 1005 keeps 1005. If 1001 is already on disk, the loop moves on to 1002. Only the name shifts;
// the item keeps its real start time.
std::string LongRecordings::unused_file_name(const std::filesystem::path& folder, std::uint64_t started_ts) {
  // Names carry whole seconds: a second recording within the same second (or after the clock was set
  // back) takes the next stamp, so no capture ever replaces another recording's file.
  std::uint64_t stamp = std::max(started_ts, last_name_stamp_ == 0 ? 0 : saturating_add(last_name_stamp_, 1));
  std::string name = "recording-" + std::to_string(stamp) + ".wav";
  while (path_is_taken(folder / name) && stamp < largest_u64) {
    ++stamp;
    name = "recording-" + std::to_string(stamp) + ".wav";
  }
  // Kept even if the capture then fails to start, so the next attempt gets a later name.
  last_name_stamp_ = stamp;
  return name;
}

bool LongRecordings::begin_recording() {
  const std::scoped_lock control_lock(services_.control.lock);
  if (services_.control.recording_active) return false;
  const std::filesystem::path folder = recordings_folder(services_.store);
  if (services_.files.create_directories(folder)) return false;

  const std::uint64_t started_ts = services_.clock.unix_seconds();
  std::string file_name = unused_file_name(folder, started_ts);
  auto buffer = std::make_shared<CaptureBuffer>();
  auto started =
      start_recording_capture(services_.microphone, folder / file_name, buffer, services_.start_deadline);
  if (!started) {
    write_log_line(services_.log, "[kovi] failed to start recording: " + started.error());
    return false;
  }

  std::shared_ptr<RecordingTranscription> transcription;
  if (services_.hooks.recordings_transcription_enabled.run()) {
    transcription = std::make_shared<RecordingTranscription>(buffer, started->sample_rate);
    // The thread shares ownership of the transcription, which therefore survives the emptying of
    // the slot, but it holds `this` as a plain pointer, so the object must outlive the thread.
    services_.start_thread("recording checkpoints",
                           [this, transcription] { recording_checkpoint_thread(transcription); });
  }
  {
    const std::scoped_lock slot_lock(slot_mutex_);
    slot_.emplace(ActiveRecording{std::move(started->handle), started->sample_rate, std::move(file_name),
                                  started_ts, std::move(transcription)});
  }
  services_.control.recording_active = true;
  return true;
}

void LongRecordings::recording_checkpoint_thread(
    const std::shared_ptr<RecordingTranscription>& transcription) {
  RecordingTranscription& recording = *transcription;
  for (;;) {
    // The wait comes first, so a recording stopped within its first 20 s gets no pass here, and a
    // stop is noticed only on waking.
    services_.clock.sleep_ms(recording_checkpoint_period_ms);
    // Busy is claimed before stop is read: a finalisation that found busy clear finds no pass after it.
    if (recording.busy.exchange(true)) continue;
    if (recording.stop.load()) {
      // Cleared on this way out too; left set, it would look like a pass that never ends.
      recording.busy.store(false);
      return;
    }
    std::shared_ptr<SpeechDecoder> decoder = services_.speech ? services_.speech() : nullptr;
    std::mutex* decode_lock = services_.hooks.asr_decode_lock.run();
    // Without a decoder or a decode lock the pass leaves the buffer alone, so a later pass can
    // still decode whatever it holds by then.
    if (decoder && decode_lock != nullptr) {
      const RecordingDecoding decoding{std::move(decoder), *decode_lock, services_.hooks.ui_is_spanish.run()};
      transcribe_recording_samples(decoding, recording, drain_captured_samples(*recording.buffer), false);
      std::uint64_t processed_until = 0;
      {
        // The position is copied out so that the state's mutex is not held while the buffer is
        // trimmed.
        const std::scoped_lock lock(recording.state_mutex);
        processed_until = recording.state.processed_until;
      }
      // One second before the committed point stays: the next pass decodes it again.
      discard_captured_before(*recording.buffer, processed_until, recording.sample_rate);
    }
    recording.busy.store(false);
  }
}

std::optional<RecordingView> LongRecordings::finish_recording() { return finish(true); }

std::optional<RecordingView> LongRecordings::finish_recording_before_exit() { return finish(false); }

std::optional<RecordingView> LongRecordings::finish(bool transcribe_after) {
  // Held until the item is added, so a new start waits even after recording_active is cleared;
  // released before the encryption, so that it need not wait for that as well.
  std::unique_lock control_lock(services_.control.lock);
  std::optional<ActiveRecording> recording;
  {
    const std::scoped_lock slot_lock(slot_mutex_);
    // Taking the recording out empties the slot in one step, so a second stop finds nothing and
    // answers none.
    recording.swap(slot_);
  }
  if (!recording) return std::nullopt;
  services_.control.recording_active = false;
  // The flag must be set before the pointer may be dropped on the next line: the checkpoint thread
  // has its own share and would otherwise never learn of the stop.
  if (recording->transcription) recording->transcription->stop.store(true);
  // Without the pointer `overflowed` stays false below, so a saved item's file is encrypted at
  // once and no finalisation starts.
  if (!transcribe_after) recording->transcription.reset();

  // The stream ends before the overflow flag is read: from then on no sample can push older ones out.
  await_recording_stream_closed(recording->capture);
  const bool overflowed =
      recording->transcription && capture_buffer_overflowed(*recording->transcription->buffer);
  const std::uint32_t duration_secs = whole_seconds(stop_recording_capture(std::move(recording->capture)));

  std::optional<AddedRecording> added = add_finished_recording(
      services_.store, {recording->file_name, recording->started_ts, duration_secs}, overflowed);
  control_lock.unlock();
  if (!added) return std::nullopt;

  const RecordingKey key{added->item.id, added->item.file_name};
  // After an overflow the buffer no longer holds all the audio, so the file is left unsealed here
  // and the job carries the flag onward.
  if (added->saved && !overflowed) encrypt_recording_file(services_.store, key, {}, services_.files);
  if (recording->transcription) start_finalization({key, std::move(recording->transcription), overflowed});

  RecordingView view = recording_view(added->item, services_.hooks.recording_retention_period.run());
  return view;
}

RecordingWorkServices LongRecordings::work_services() {
  return {services_.store, services_.hooks, services_.speech, services_.clock, services_.files};
}

void LongRecordings::start_finalization(FinalizeJob job) {
  services_.start_thread("recording finalisation",
                         [services = work_services(), job = std::move(job)]() mutable {
                           finalize_recording_file(services, std::move(job));
                         });
}

RecordingPreview LongRecordings::current_recording_state() {
  const std::scoped_lock slot_lock(slot_mutex_);
  if (!slot_) return {};
  return {true, slot_->started_ts};
}

}  // namespace nuvra
