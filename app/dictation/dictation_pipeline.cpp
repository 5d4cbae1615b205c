/*
 * Carries out the steps of a push-to-talk session: opening the microphone, starting the
 * incremental and final passes, and throwing a session away. Opening and transcribing run on
 * threads started through the services, and the shared `sessions` object ties them together
 * through the current session id, the abort flag and the filed captures. The threads hold `this`,
 * so the pipeline has to outlive them.
 */
#include "app/dictation/dictation_pipeline.h"

#include <fmt/format.h>

#include <utility>

#include "core/runtime/log_line.h"

namespace nuvra {

DictationPipeline::DictationPipeline(DictationPipelineServices services) : services_(std::move(services)) {}

void DictationPipeline::open_mic(std::uint64_t session, bool hands_free) {
  DictationSessions& sessions = services_.sessions;
  // The session's shared state is set up before the thread starts, because the thread compares its
  // own session with this id when the microphone fails to open.
  sessions.current_session_id.store(session);
  sessions.incremental_abort.store(false);
  sessions.incremental.begin(session);
  // Read before the thread starts. If it is 4 here and a discard raises it to 5 while the
  // microphone opens, the thread still files its capture with 4, which shows that the session was
  // given up. Read inside the thread, it could already be 5 and hide the discard.
  const std::uint64_t generation = sessions.captures.discard_generation();
  std::thread thread = services_.start_joinable_thread("mic open", [this, session, hands_free, generation] {
    mic_open_thread(session, hands_free, generation);
  });
  sessions.captures.keep_mic_thread(session, std::move(thread), generation);
}

void DictationPipeline::transcribe(std::uint64_t session) {
  // The application and the release time are taken before the thread starts; by the time it runs,
  // another window could be in front.
  std::optional<std::string> app = services_.foreground_app.foreground_process_name();
  const std::uint64_t release_ms = services_.clock.monotonic_ms();
  // Set before the final pass is started; open_mic clears it again for the next session.
  services_.sessions.incremental_abort.store(true);
  services_.start_detached_thread("utterance transcription",
                                  [this, app = std::move(app), session, release_ms]() mutable {
                                    // The lambda is mutable so that `app` can be moved on;
                                    // otherwise the captured value would be const.
                                    utterance_transcription_thread(std::move(app), session, release_ms);
                                  });
}

void DictationPipeline::discard(std::uint64_t session) {
  // The count is raised first: a mic-open thread whose handle is kept only after the look below is
  // then let go by keep_mic_thread itself.
  std::optional<CaptureHandle> capture = services_.sessions.captures.discard(session);
  // No final pass joins a tap's mic-open thread, so it is let go here; it is not waited for, since
  // it may still be opening the microphone: it then sees the raised count and stops its own capture.
  if (std::optional<std::thread> mic = services_.sessions.captures.take_mic_thread(session);
      mic && mic->joinable()) {
    // Destroying a std::thread that is still joinable ends the program, so the handle must be
    // detached before it goes out of scope.
    mic->detach();
  }
  if (capture) (void)stop_capture_take_samples(std::move(*capture));
}

void DictationPipeline::incremental_pass(std::uint64_t session) {
  services_.start_detached_thread("incremental pass", [this, session] { incremental_pass_thread(session); });
}

// Opens the microphone and offers the capture to file_capture. If nothing comes back, the capture
// is filed and the bar shows the recording. A capture that comes back belongs to a discarded
// session, so it is stopped here and its samples are dropped.
void DictationPipeline::mic_open_thread(std::uint64_t session, bool hands_free,
                                        std::uint64_t generation_at_open) {
  std::expected<CaptureHandle, std::string> capture = start_push_capture(services_.microphone);
  if (!capture) {
    log(fmt::format("mic capture failed: {}", capture.error()));
    set_idle_if_current(session);
    return;
  }
  std::optional<CaptureHandle> abandoned =
      services_.sessions.captures.file_capture(session, std::move(*capture), generation_at_open);
  if (!abandoned) {
    services_.bar.emit_flowbar_state(hands_free ? BarState::Locked : BarState::Recording);
    return;
  }
  (void)stop_capture_take_samples(std::move(*abandoned));
  log("mic opened for an abandoned tap \u2014 discarded");
}

// Keeps an old session's failure from changing the bar of a newer one: if session 7 fails after
// session 8 has become current, nothing is emitted.
void DictationPipeline::set_idle_if_current(std::uint64_t session) {
  if (session == services_.sessions.current_session_id.load())
    services_.bar.emit_flowbar_state(BarState::Idle);
}

// The callback is optional; without one the result is dropped.
void DictationPipeline::report(std::uint64_t session, bool failed) {
  if (services_.report_finished) services_.report_finished(ptt::Finished{session, failed});
}

void DictationPipeline::log(std::string_view line) const {
  write_log_line(services_.log, fmt::format("[kovi:win] {}", line));
}

// Callers pass both wordings, and the `spanish` setting picks one at the time of the call.
void DictationPipeline::show_status(std::string_view english, std::string_view spanish, bool ok) {
  emit_flowbar_status_basic(services_.windows, {std::string(services_.text.spanish ? spanish : english), ok});
}

}  // namespace nuvra
