#pragma once

#include <memory>

#include "app/hooks/app_hooks.h"
#include "app/records/recording_transcription.h"
#include "core/documents/recording_key.h"
#include "core/documents/recording_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// What a stopped recording's transcription and deferred encryption reach.
struct RecordingWorkServices {
  StoreHandle<RecordingStore>& store;
  // asr_decode_lock, ui_is_spanish and notify_recording_transcript_ready.
  const AppHooks& hooks;
  // The loaded engine's decoder; null while none is loaded.
  SpeechDecoderSource speech;
  Clock& clock;  // the pauses while a checkpoint pass ends and between the file's blocks
  FileOperations& files;
};

// A stopped recording with transcription, handed to its finalisation.
struct FinalizeJob {
  RecordingKey recording;  // its new item: identifier and file name
  std::shared_ptr<RecordingTranscription> transcription;
  // The capture lost its oldest audio: the file is still plain, and is read again from its start.
  bool overflowed = false;
};

// The finalisation thread's body. Waits for a checkpoint pass still running, then makes the
// transcript: the closing pass over the buffer, or, after an overflow, incremental passes over the
// WAV file in 20 s blocks (each block read under the file's mutex, so removal, export or reset can
// come in between) followed by the closing pass. The transcript goes to the item of `recording`
// (identifier and file name: a recording removed meanwhile, or a newer one that took over its
// identifier, gets nothing) and the hub is told. Without an engine or decode lock there is no
// transcript. An overflowed recording's file is encrypted last, unless its item is not saved.
void finalize_recording_file(const RecordingWorkServices& services, FinalizeJob job);

}  // namespace nuvra
