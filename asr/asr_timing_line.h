#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "asr/asr_parameters.h"

namespace nuvra {

// The line every transcription writes on the standard error stream, without its line break:
// "[asr-timing] create_state_ms=4 whisper_full_ms=812 total_ms=816 audio_secs=3.20 rtf=0.25
// threads=Foreground". Audio seconds are the 16 kHz sample count over 16,000; the real-time factor
// is the decoding time over the audio time (0.00 without audio); both with two decimals.
std::string asr_timing_line(std::uint64_t create_state_ms, std::uint64_t whisper_full_ms,
                            std::size_t sample_count, TranscribeMode mode);

}  // namespace nuvra
