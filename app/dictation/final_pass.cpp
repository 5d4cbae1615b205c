// The final pass of a dictation: from the release to the delivered text and the report to the
// gesture machine. Every way through it ends in exactly one report.
#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <limits>
#include <variant>

#include "app/actions/voice_command_dispatch.h"
#include "app/dictation/dictation_pipeline.h"
#include "app/records/session_records.h"
#include "asr/transcript_filter.h"
#include "audio/resample_tail.h"
#include "core/text/utf8.h"

namespace nuvra {

namespace {

constexpr std::uint64_t samples_per_second = 16'000;

// The confirmed audio decoded again, in centiseconds, as the decoder's start offset: segments ending
// inside it were confirmed already.
std::int64_t overlap_centiseconds(std::uint64_t overlap_samples) {
  const double centiseconds = static_cast<double>(overlap_samples) / 16'000.0 * 100.0;
  if (std::isnan(centiseconds)) return 0;
  if (centiseconds >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
    return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(centiseconds);
}

// The kinds of Transform whose rewrite of the dictated text is pasted in its place; the others act
// on the selection once the text is pasted.
std::optional<TransformKind> dictated_transform(const std::optional<ParsedVoiceCommand>& parsed) {
  if (!parsed) return std::nullopt;
  const auto* transform = std::get_if<voice::Transform>(&parsed->command);
  if (transform == nullptr) return std::nullopt;
  switch (transform->kind) {
    case TransformKind::Email:
    case TransformKind::TranslateEs:
    case TransformKind::TranslateEn: return transform->kind;
    default: return std::nullopt;
  }
}

float captured_seconds(const CapturedAudio& audio) {
  if (audio.sample_rate == 0) return 0.0f;
  return static_cast<float>(audio.samples.size()) / static_cast<float>(audio.sample_rate);
}

}  // namespace

void DictationPipeline::utterance_transcription_thread(std::optional<std::string> app, std::uint64_t session,
                                                       std::uint64_t release_ms) {
  // The gesture machine takes no new dictation before this report: it goes out on every way out,
  // a panic of this thread included.
  struct ReportOnPanic {
    DictationPipeline& pipeline;
    std::uint64_t session;
    ~ReportOnPanic() {
      if (std::uncaught_exceptions() > 0)
        pipeline.finish_failed(session, "final pass failed \u2014 dropping this utterance");
    }
  } on_panic{*this, session};
  const bool failed = run_final_pass(std::move(app), session, release_ms);
  report(session, failed);
}

bool DictationPipeline::run_final_pass(std::optional<std::string> app, std::uint64_t session,
                                       std::uint64_t release_ms) {
  // Joining the mic-open thread first means its capture is either filed or given up by now.
  if (std::optional<std::thread> mic = services_.sessions.captures.take_mic_thread(session);
      mic && mic->joinable())
    mic->join();

  std::optional<CaptureHandle> capture = services_.sessions.captures.take_capture(session);
  if (!capture) return fail(session, "no audio for this utterance (the microphone never started)");
  const std::optional<CapturedAudio> audio = stop_capture_take_samples(std::move(*capture));
  if (!audio) return fail(session, "no audio for this utterance (the capture ended abnormally)");

  const std::shared_ptr<SpeechDecoder> decoder = services_.speech ? services_.speech() : nullptr;
  if (!decoder) {
    log("no ASR engine loaded (missing, corrupted, or still loading) \u2014 dropping this utterance");
    set_idle_if_current(session);
    show_status("No transcription model", "Sin modelo de transcripci\u00f3n", false);
    return true;
  }

  services_.bar.emit_flowbar_state(BarState::Transcribing);
  const std::expected<std::string, std::string> transcript =
      transcribe_unconfirmed(*decoder, *audio, session);
  if (!transcript) return fail(session, fmt::format("transcription failed: {}", transcript.error()));

  const std::uint64_t now = services_.clock.monotonic_ms();
  log(fmt::format("ASR done {}ms after key release", now > release_ms ? now - release_ms : 0));
  log(fmt::format("TRANSCRIPT: ({} chars)", count_scalar_values(*transcript)));

  const DictationText text = shape_dictation_text(*transcript, services_.text);
  deliver(text, app, captured_seconds(*audio));
  if (text.final_text.empty()) {
    services_.bar.emit_flowbar_state(BarState::Idle);
  } else {
    show_done_then_idle();
  }
  return false;
}

std::expected<std::string, std::string> DictationPipeline::transcribe_unconfirmed(SpeechDecoder& decoder,
                                                                                  const CapturedAudio& audio,
                                                                                  std::uint64_t session) {
  // What the incremental passes confirmed goes in front; only the rest is decoded, from one second
  // before the confirmed point, so a long dictation costs no more at release than a short one.
  std::string prefix;
  std::uint64_t confirmed_until = 0;
  if (std::optional<IncrementalPassState> state = services_.sessions.incremental.take();
      state && state->session == session) {
    prefix = std::move(state->confirmed_text);
    confirmed_until = state->confirmed_until;
  }
  const std::uint64_t start = confirmed_until < samples_per_second ? 0 : confirmed_until - samples_per_second;
  const std::vector<float> window = resample_to_16k_from(audio.samples, audio.sample_rate, start);
  const std::int64_t offset = overlap_centiseconds(confirmed_until - start);
  // Nothing was recorded past the confirmed text: there is nothing to decode.
  if (window.empty()) return filter_asr_hallucinations(prefix);

  const std::scoped_lock decoding(services_.decode_lock);
  return decoder.transcribe_to_text(window, services_.text.spanish, prefix, offset);
}

void DictationPipeline::deliver(const DictationText& text, const std::optional<std::string>& app,
                                float duration_seconds) {
  const VoiceActionServices& actions = services_.actions;
  const bool has_text = !text.final_text.empty();
  const bool consumed =
      text.parsed && has_text && execute_inline_voice_command(actions, text.parsed->command, text.final_text);

  bool pasted = false;
  std::optional<TransformOutput> transform;
  if (has_text && !consumed && !text.undo_with_text) {
    std::optional<TransformOutput> rewritten;
    if (const std::optional<TransformKind> kind = dictated_transform(text.parsed);
        kind && services_.transform_dictated_text)
      rewritten = services_.transform_dictated_text(*kind, text.final_text);
    if (const auto paste = actions.keyboard.paste_text(rewritten ? rewritten->text : text.final_text);
        paste) {
      pasted = true;
      transform = std::move(rewritten);
      // "Paste again" repeats what reached the application, so a failed paste leaves it as it was.
      actions.last_paste.remember(transform ? transform->text : text.final_text);
      if (transform && transform->kind == TransformKind::Email)
        record_email_drafted(services_.text.stats, services_.clock);
    } else {
      log(fmt::format("paste failed: {}", clipboard_error_text(paste.error())));
    }
  }

  if (has_text && !text.undo_with_text) {
    record_dictation_session(services_.text.stats, services_.clock, text.final_text, duration_seconds, app,
                             text.tag, transform);
    if (text.tag) show_status("Tagged", "Etiquetado", true);
  }

  if (!text.parsed) return;
  // The paste lands in the focused application before the command acts on it (an Enter after it).
  if (pasted) services_.clock.sleep_ms(dispatch_after_paste_ms);
  log(fmt::format("voice command: {}", voice_command_debug_text(text.parsed->command)));
  if (const std::optional<std::string> error = dispatch_voice_command(
          actions, text.parsed->command, text.undo_with_text, has_text && !text.undo_with_text)) {
    log(fmt::format("command failed: {}", *error));
  }
}

void DictationPipeline::show_done_then_idle() {
  const std::uint64_t done = services_.bar.emit_flowbar_state(BarState::Done);
  services_.clock.sleep_ms(flowbar_idle_reset_delay_ms);
  services_.bar.emit_idle_if_unchanged(done);
}

bool DictationPipeline::fail(std::uint64_t session, std::string_view log_line) {
  log(log_line);
  set_idle_if_current(session);
  return true;
}

void DictationPipeline::finish_failed(std::uint64_t session, std::string_view log_line) {
  fail(session, log_line);
  report(session, true);
}

}  // namespace nuvra
