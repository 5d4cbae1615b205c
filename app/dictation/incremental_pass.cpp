// An incremental pass: while a long dictation is still being spoken, decode what is not confirmed yet
// and confirm the beginning that two passes in a row heard alike, so that the final pass has only the
// last stretch left to decode.
#include <fmt/format.h>

#include "app/dictation/dictation_pipeline.h"
#include "audio/resample_tail.h"
#include "core/runtime/log_line.h"
#include "core/text/utf8.h"

namespace nuvra {

void DictationPipeline::incremental_pass_thread(std::uint64_t session) {
  std::atomic<bool>& running = services_.sessions.incremental_pass_running;
  if (running.exchange(true)) {
    log("incremental pass skipped \u2014 previous still decoding");
    return;
  }
  // Lowered on every way out, a panic included: a flag left up would skip every later pass.
  struct LowerOnExit {
    std::atomic<bool>& flag;
    ~LowerOnExit() { flag.store(false); }
  } lower{running};
  run_incremental_pass(session);
}

void DictationPipeline::run_incremental_pass(std::uint64_t session) {
  DictationSessions& sessions = services_.sessions;
  const std::optional<CapturedAudio> audio = sessions.captures.snapshot(session);
  if (!audio) return;
  const std::uint64_t available = resampled_16k_length(audio->samples.size(), audio->sample_rate);

  std::uint64_t confirmed_until = 0;
  std::string prompt;
  const bool current = sessions.incremental.change_for(session, [&](const IncrementalPassState& state) {
    confirmed_until = state.confirmed_until;
    prompt = state.confirmed_text;
  });
  if (!current) return;
  const std::optional<IncrementalWindow> window = plan_incremental_window(confirmed_until, available);
  if (!window) return;
  const std::shared_ptr<SpeechDecoder> decoder = services_.speech ? services_.speech() : nullptr;
  if (!decoder) return;

  // Only the window is converted to 16 kHz, not everything recorded so far.
  std::vector<float> samples = resample_to_16k_from(audio->samples, audio->sample_rate, window->start);
  samples.resize(window->end - window->start);

  const std::uint64_t started_ms = services_.clock.monotonic_ms();
  const auto elapsed_ms = [&] {
    const std::uint64_t now = services_.clock.monotonic_ms();
    return now > started_ms ? now - started_ms : 0;
  };
  std::expected<std::optional<std::vector<AsrSegment>>, std::string> heard;
  {
    const std::scoped_lock decoding(services_.decode_lock);
    heard = decoder->transcribe_segments_background(samples, services_.text.spanish, prompt,
                                                    sessions.incremental_abort);
  }
  if (!heard) return log(fmt::format("incremental transcribe error: {}", heard.error()));
  if (!*heard) {
    if (sessions.incremental_abort.load())
      log(fmt::format("incremental pass aborted at key release after {}ms", elapsed_ms()));
    return;
  }

  const std::vector<ConfirmedSegment> candidates =
      retain_segments_after_cutoff(segments_to_sample_positions(**heard, window->start), confirmed_until);
  if (candidates.empty()) return;
  write_log_line(services_.log,
                 incremental_pass_log_line(candidates.size(), elapsed_ms(), *window, available));

  IncrementalConfirmation confirmation;
  sessions.incremental.change_for(session, [&](IncrementalPassState& state) {
    confirmation = confirm_incremental_candidates(state, candidates, available);
  });
  if (confirmation.forced)
    write_log_line(services_.log, forced_confirmation_log_line(confirmation.unconfirmed_samples));
  if (!confirmation.confirmed.empty())
    log(fmt::format("incremental CONFIRMED: ({} chars)", count_scalar_values(confirmation.confirmed)));
}

}  // namespace nuvra
