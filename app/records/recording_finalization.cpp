/*
 * Finishes a stopped recording away from the thread that stopped it. The transcript comes from the
 * capture buffer when that still holds everything, otherwise from the WAV file, and is then
 * written to the recording's item. Encryption of an overflowed file comes last because the second
 * reading needs the file plain. The store, file, state and decode locks are each taken for one
 * step and released before the next.
 */
#include "app/records/recording_finalization.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/wav_reader.h"
#include "core/documents/recording_files.h"
#include "core/documents/recording_persistence.h"

namespace nuvra {
namespace {

constexpr std::uint64_t busy_poll_ms = 50;
constexpr std::uint64_t block_pause_ms = 5;
constexpr float block_seconds = 20.0f;
// Passes may leave audio uncommitted, which has to stay in the buffer while the next block is
// added; the extra blocks are room for that.
constexpr std::uint64_t blocks_held = 4;  // the block buffer holds 80 s

// After an overflow the buffer no longer holds the recording's start: the passes begin afresh on the
// WAV file, 20 s at a time, through a buffer of their own, so memory stays bounded however long the
// recording was.
std::optional<std::string> transcribe_file_again(const RecordingWorkServices& services,
                                                 const RecordingDecoding& decoding,
                                                 RecordingTranscription& transcription,
                                                 const std::string& file_name) {
  {
    // Positions count from the start of the new buffer, so the old committed point and text must
    // go; kept, they would make the passes skip the opening and repeat words.
    const std::scoped_lock lock(transcription.state_mutex);
    transcription.state = {};
  }
  const auto path = stored_recording_path(recordings_folder(services.store), file_name);
  if (!path) return std::nullopt;
  std::mutex& file_mutex = recording_file_mutex(recording_identity(file_name));
  std::optional<WavFileReader> reader;
  {
    const std::scoped_lock file_lock(file_mutex);
    auto opened = WavFileReader::open(*path);
    if (!opened) return std::nullopt;
    reader.emplace(std::move(*opened));
  }
  const std::uint32_t rate = reader->sample_rate();
  // At 48000 Hz a block is 960,000 samples and the buffer holds 3,840,000. The minimum of 1 keeps
  // a tiny rate from asking for empty blocks.
  const auto block =
      std::max<std::uint64_t>(1, static_cast<std::uint64_t>(static_cast<float>(rate) * block_seconds));
  const SharedCaptureBuffer blocks = new_capture_buffer(rate, blocks_held * block);
  for (;;) {
    std::vector<float> samples;
    std::size_t read = 0;
    {
      const std::scoped_lock file_lock(file_mutex);
      read = reader->read_samples(block, samples);
    }
    // Ends a file whose length is an exact multiple of the block; a shorter last block ends the
    // loop further down, after it has been transcribed.
    if (read == 0) break;
    push_captured_samples(*blocks, samples);
    // Waits for the decoder, unlike a pass that gives way to a dictation: skipped passes would let
    // uncommitted blocks pile up in a buffer of four.
    transcribe_recording_samples(decoding, transcription, drain_captured_samples(*blocks), true);
    std::uint64_t processed_until = 0;
    {
      const std::scoped_lock lock(transcription.state_mutex);
      processed_until = transcription.state.processed_until;
    }
    discard_captured_before(*blocks, processed_until, rate);
    services.clock.sleep_ms(block_pause_ms);
    if (read < block) break;
  }
  // The passes hold back their newest segment, so the end of the recording reaches the text only
  // through this closing pass.
  return close_recording_transcript(decoding, transcription, drain_captured_samples(*blocks));
}

void store_transcript(const RecordingWorkServices& services, const RecordingKey& recording,
                      std::string text) {
  bool stored = false;
  if (auto access = services.store.access()) {
    if (RecordingItem* item = find_recording(access->record(), recording)) {
      item->transcript = std::move(text);
      (void)save_recordings_file(*access);  // a failure leaves its notice; the transcript stays in memory
      stored = true;
    }
  }
  // Runs once the store access has gone out of scope, so the hook never runs under the store's
  // mutex. A failed save still notifies, as the transcript can be read from memory.
  if (stored) services.hooks.notify_recording_transcript_ready.run(recording.id);
}

std::optional<std::string> make_transcript(const RecordingWorkServices& services, const FinalizeJob& job) {
  std::shared_ptr<SpeechDecoder> decoder = services.speech ? services.speech() : nullptr;
  std::mutex* decode_lock = services.hooks.asr_decode_lock.run();
  if (!decoder || decode_lock == nullptr) return std::nullopt;
  // The shared pointer keeps the decoder alive through all passes, and the language is read once
  // so that every block is decoded in the same one.
  const RecordingDecoding decoding{std::move(decoder), *decode_lock, services.hooks.ui_is_spanish.run()};
  RecordingTranscription& transcription = *job.transcription;
  if (!job.overflowed) {
    return close_recording_transcript(decoding, transcription, drain_captured_samples(*transcription.buffer));
  }
  return transcribe_file_again(services, decoding, transcription, job.recording.file_name);
}

}  // namespace

void finalize_recording_file(const RecordingWorkServices& services, FinalizeJob job) {
  while (job.transcription->busy.load()) services.clock.sleep_ms(busy_poll_ms);

  if (std::optional<std::string> text = make_transcript(services, job)) {
    store_transcript(services, job.recording, std::move(*text));
  }

  if (!job.overflowed) return;
  RecordingKeySet& deferred = deferred_encryption_recordings();
  if (unsaved_recordings().contains(job.recording)) {
    deferred.erase(job.recording);  // without a saved item the file stays plain
    return;
  }
  encrypt_recording_file(
      services.store, job.recording, [&] { deferred.erase(job.recording); }, services.files);
}

}  // namespace nuvra
