/*
 * Formats one decode's timings, with its speed as a ratio that falls as decoding gets faster.
 */
#include "asr/asr_timing_line.h"

#include <fmt/format.h>

namespace nuvra {

std::string asr_timing_line(std::uint64_t create_state_ms, std::uint64_t whisper_full_ms,
                            std::size_t sample_count, TranscribeMode mode) {
  const double audio_secs = static_cast<double>(sample_count) / 16000.0;
  // For 812 ms over 51,200 samples: 0.812 / 3.2 = 0.25. The test avoids dividing by zero.
  const double rtf = audio_secs > 0 ? static_cast<double>(whisper_full_ms) / 1000.0 / audio_secs : 0.0;
  return fmt::format(
      "[asr-timing] create_state_ms={} whisper_full_ms={} total_ms={} audio_secs={:.2f} rtf={:.2f} "
      "threads={}",
      create_state_ms, whisper_full_ms, create_state_ms + whisper_full_ms, audio_secs, rtf,
      transcribe_mode_name(mode));
}

}  // namespace nuvra
