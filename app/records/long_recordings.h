#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/hooks/app_hooks.h"
#include "app/records/recording_finalization.h"
#include "app/records/recording_transcription.h"
#include "audio/push_capture.h"
#include "audio/recording_capture.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/documents/recording_control.h"
#include "core/documents/recording_store.h"
#include "core/documents/recording_view.h"
#include "core/runtime/thread_spawn.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// How long a long recording's start waits for the microphone before it counts as failed.
inline constexpr std::chrono::milliseconds recording_start_deadline{10'000};
// A running recording's transcript advances by one pass every 20 s.
inline constexpr std::uint64_t recording_checkpoint_period_ms = 20'000;

// Everything a long recording reaches, wired once by start-up. The references outlive the object.
struct LongRecordingServices {
  StoreHandle<RecordingStore>& store;
  RecordingControl& control;  // shared with the recordings store's reset
  // recordings_transcription_enabled, recording_retention_period, asr_decode_lock, ui_is_spanish and
  // notify_recording_transcript_ready.
  const AppHooks& hooks;
  CaptureServices microphone;  // without events: a long recording shows no levels
  SpeechDecoderSource speech;  // the loaded engine's decoder (hook_speech_decoders in the program)
  Clock& clock;                // start times, and every pause of the threads
  FileOperations& files = system_file_operations();
  // The checkpoint and finalisation threads, never joined.
  std::function<void(std::string name, ThreadBody body)> start_thread = spawn_detached_thread;
  std::chrono::milliseconds start_deadline = recording_start_deadline;
  std::FILE* log = stderr;
};

// The decoder of the engine that the current_asr_engine hook answers at each call; null while none is
// loaded or the hook is unset.
SpeechDecoderSource hook_speech_decoders(const AppHooks& hooks);

// The long recording of the tray and the hub: one at a time, from the default microphone to a WAV
// file in the recordings folder and a rolling 180 s buffer, transcribed every 20 s while transcription
// was on at its start, and on stop turned into a new item of the recordings store whose file is
// encrypted and whose transcript the finalisation completes.
//
// One per process. Locks, in this order: the control's lock (a whole start, a stop up to its
// encryption step, a whole reset), then the slot's or the store's mutex, each alone.
class LongRecordings {
 public:
  explicit LongRecordings(LongRecordingServices services);
  LongRecordings(const LongRecordings&) = delete;
  LongRecordings& operator=(const LongRecordings&) = delete;

  // Starts a recording: true when it runs. False while one runs, when the recordings folder cannot be
  // made, or when the microphone did not start within the deadline ("[kovi] failed to start
  // recording: {reason}" is logged).
  bool begin_recording();
  // Stops the running recording, waiting for its capture to end, and answers its new item; none when
  // none ran or the store was never opened (the WAV file then stays, without an item).
  std::optional<RecordingView> finish_recording();
  // The same for a program that is ending: the recording's file is sealed now, even one whose sealing
  // would wait for its transcription, and no transcription is started, since nothing would finish it.
  std::optional<RecordingView> finish_recording_before_exit();
  // Whether a recording runs, and since when (Unix seconds).
  RecordingPreview current_recording_state();

  // The checkpoint thread's body: a pass every 20 s until the recording stops.
  void recording_checkpoint_thread(const std::shared_ptr<RecordingTranscription>& transcription);

 private:
  struct ActiveRecording {
    RecordingCaptureHandle capture;
    std::uint32_t sample_rate = 0;
    std::string file_name;
    std::uint64_t started_ts = 0;
    std::shared_ptr<RecordingTranscription> transcription;  // none: transcription was off at the start
  };

  // A file name that no recording of this process and no file in `folder` has.
  std::string unused_file_name(const std::filesystem::path& folder, std::uint64_t started_ts);
  // finish_recording, with the transcription finalised on its own thread or not at all.
  std::optional<RecordingView> finish(bool transcribe_after);
  void start_finalization(FinalizeJob job);
  RecordingWorkServices work_services();

  LongRecordingServices services_;
  std::uint64_t last_name_stamp_ = 0;  // guarded by the control's lock

  std::mutex slot_mutex_;
  std::optional<ActiveRecording> slot_;  // guarded by slot_mutex_; written under the control's lock
};

}  // namespace nuvra
