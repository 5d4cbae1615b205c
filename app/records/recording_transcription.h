#pragma once

// The transcript of a long recording, built while it is captured: every pass decodes the audio from
// one second before the committed point and commits only what two passes heard alike (or, with more
// than 10 s uncommitted, everything but the newest segment); the closing pass at the stop decodes the
// rest. Positions are absolute sample indexes at the recording's own rate; the decoder works at 16 kHz,
// and ratio = (samples at 16 kHz) / (samples at the recording's rate) converts between the two.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dictation/speech_decoder.h"
#include "audio/capture_buffer.h"

namespace nuvra {

// One segment that a pass heard, placed in the recording.
struct RecordingSegment {
  std::string text;
  std::uint64_t start = 0;
  std::uint64_t end = 0;

  friend bool operator==(const RecordingSegment&, const RecordingSegment&) = default;
};

// What the passes of one recording have settled so far.
struct RecordingTranscriptState {
  std::string text;                       // the committed segments' texts, without separators
  std::vector<RecordingSegment> pending;  // the last pass's segments not committed yet
  std::uint64_t processed_until = 0;      // the committed audio ends here
};

// The transcription of one recording, shared by its checkpoint thread, its stop and its finalisation.
// The state's mutex is held for short reads and the commit only, never while decoding.
struct RecordingTranscription {
  RecordingTranscription(SharedCaptureBuffer capture, std::uint32_t rate)
      : buffer(std::move(capture)), sample_rate(rate) {}

  const SharedCaptureBuffer buffer;
  const std::uint32_t sample_rate;
  std::mutex state_mutex;
  RecordingTranscriptState state;  // guarded by state_mutex
  std::atomic<bool> stop{false};   // the recording has stopped: the checkpoint thread ends
  std::atomic<bool> busy{false};   // a checkpoint pass runs; the finalisation waits for its end
};

// The speech engine as a recording's passes use it.
struct RecordingDecoding {
  std::shared_ptr<SpeechDecoder> decoder;  // never null
  std::mutex& decode_lock;                 // asr_decode_lock: one decoding at a time, dictation included
  bool spanish = false;
};

// One incremental pass over `audio` (a copy of the buffer: samples, the absolute index of the first,
// the rate). Without `wait_for_decoder` the pass is skipped when a decoding holds the decode lock
// (the audio stays in the buffer for the next one). A decoding that fails or hears nothing changes
// nothing.
void transcribe_recording_samples(const RecordingDecoding& decoding, RecordingTranscription& transcription,
                                  const CapturedSamples& audio, bool wait_for_decoder);

// The closing pass: the committed text followed by what is heard in `audio` after the committed
// point (waiting for the decode lock), empty when that is a filler phrase only. With no audio, the
// committed text (none when empty); none when the decoding fails.
std::optional<std::string> close_recording_transcript(const RecordingDecoding& decoding,
                                                      RecordingTranscription& transcription,
                                                      const CapturedSamples& audio);

}  // namespace nuvra
