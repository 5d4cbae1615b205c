#pragma once

#include <cstdint>
#include <cstdio>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/actions/voice_action_services.h"
#include "app/dictation/dictation_sessions.h"
#include "app/dictation/dictation_text.h"
#include "app/dictation/flowbar_events.h"
#include "app/dictation/speech_decoder.h"
#include "audio/push_capture.h"
#include "core/dictation/push_to_talk.h"
#include "core/runtime/thread_spawn.h"
#include "platform/clock.h"
#include "platform/event_sink.h"
#include "platform/foreground_app.h"

namespace nuvra {

// Everything one dictation reaches, wired once by start-up. The references outlive the pipeline.
struct DictationPipelineServices {
  DictationSessions& sessions;
  Clock& clock;  // milliseconds since the program's start
  FlowbarStateEmitter& bar;
  EventSink& windows;  // the application handle: the bar's status texts
  ForegroundApp& foreground_app;
  CaptureServices microphone;
  SpeechDecoderSource speech;  // the loaded engine's decoder
  std::mutex& decode_lock;     // asr_decode_lock(): one speech decoding at a time
  DictationTextServices text;  // its `spanish` is the running language throughout
  // Paste (the keyboard), the last-paste slot, the inline actions and the dispatch of commands.
  const VoiceActionServices& actions;
  // Rewrites a dictated text for a Transform command of kind email, translate_es or translate_en
  // (transform_dictated_text); none, and the text is pasted as it is, when the rewrite failed, having
  // said so on the bar. Unset: always none.
  std::function<std::optional<TransformOutput>(TransformKind kind, std::string_view text)>
      transform_dictated_text;
  // Tells the gesture machine that a dictation's final pass is over (handle_ptt_event).
  std::function<void(const ptt::Finished& finished)> report_finished;
  // The mic-open thread is joined by its final pass; every other thread is left to run.
  std::function<std::thread(std::string name, ThreadBody body)> start_joinable_thread = spawn_thread;
  std::function<void(std::string name, ThreadBody body)> start_detached_thread = spawn_detached_thread;
  std::FILE* log = stderr;
};

// One dictation from the moment its microphone is asked to open to the moment its text is delivered:
// the mic-open thread, the incremental passes while the user speaks, and the final pass after the
// release, which decodes what the passes have not confirmed, applies the grammar and the text rules,
// pastes the text or hands it to a voice action, records the session, carries out a command, shows
// "done" and reports the end to the gesture machine.
//
// One per process: the threads it starts use it to their end, so it lives as long as the process.
//
// The gesture driver calls the four action entry points (each returns at once, the work runs on
// threads of its own); the thread bodies are public so that tests and benchmarks can run them on
// their own thread. Locks, each taken alone: the mic-thread map's, the capture map's, the engine
// slot's, the incremental record's, the dictionary's; only the decode lock is held across a decode.
class DictationPipeline {
 public:
  static constexpr std::uint64_t dispatch_after_paste_ms = 100;

  explicit DictationPipeline(DictationPipelineServices services);
  DictationPipeline(const DictationPipeline&) = delete;
  DictationPipeline& operator=(const DictationPipeline&) = delete;

  // OpenMic (a press in idle, or the second press of a double tap): the session becomes the current
  // one, a fresh incremental record starts, and the mic-open thread starts, its handle kept for the
  // final pass.
  void open_mic(std::uint64_t session, bool hands_free);
  // Transcribe (the release, the hands-free stop, the 20-minute limit): the foreground application
  // and the time are taken now, a running incremental decode is told to stop, and the final pass
  // starts.
  void transcribe(std::uint64_t session);
  // Discard (a tap): the session's capture, if it is open yet, is stopped and its samples dropped; a
  // microphone still opening drops its own. The session's mic-open thread is let go, not waited for.
  void discard(std::uint64_t session);
  // IncrementalPass (every 4 s from 8 s on): one pass on a thread of its own.
  void incremental_pass(std::uint64_t session);

  // Thread bodies.
  void mic_open_thread(std::uint64_t session, bool hands_free, std::uint64_t generation_at_open);
  // `app`: the foreground application at the release; `release_ms`: clock time of the release.
  void utterance_transcription_thread(std::optional<std::string> app, std::uint64_t session,
                                      std::uint64_t release_ms);
  void incremental_pass_thread(std::uint64_t session);

 private:
  // The final pass up to its report; whether it failed.
  bool run_final_pass(std::optional<std::string> app, std::uint64_t session, std::uint64_t release_ms);
  // Steps of the final pass. The transcript, or the decode's failure text.
  [[nodiscard]] std::expected<std::string, std::string> transcribe_unconfirmed(SpeechDecoder& decoder,
                                                                               const CapturedAudio& audio,
                                                                               std::uint64_t session);
  void deliver(const DictationText& text, const std::optional<std::string>& app, float duration_seconds);
  void show_done_then_idle();
  // A failed pass: logged, and the bar idle when the dictation is still the current one. Answers true.
  bool fail(std::uint64_t session, std::string_view log_line);
  // The same, and the report.
  void finish_failed(std::uint64_t session, std::string_view log_line);
  void set_idle_if_current(std::uint64_t session);
  void report(std::uint64_t session, bool failed);

  // The incremental pass, once it holds the running flag.
  void run_incremental_pass(std::uint64_t session);

  void log(std::string_view line) const;
  void show_status(std::string_view english, std::string_view spanish, bool ok);

  DictationPipelineServices services_;
};

}  // namespace nuvra
