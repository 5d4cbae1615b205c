#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nuvra {

// Foreground decodes (the final pass, recordings' text, warm-ups) use every processor; background
// decodes (incremental passes) leave half of them to the recording and the rest of the program.
enum class TranscribeMode { Foreground, Background };

// "Foreground" or "Background", as the timing line prints it.
std::string_view transcribe_mode_name(TranscribeMode mode);

// Decoding threads for `logical_processors` (logical_processor_count()): all of them in the
// foreground; in the background half of them from 6 on, else 2.
int asr_thread_count(TranscribeMode mode, int logical_processors);

// The encoder's context for `sample_count` samples at 16 kHz: about 1.2 times the audio's share of
// the model's 1,500 positions (30 s), computed in single precision and rounded up, kept within
// 256 ... 1,500. Short dictations thus skip most of the full 30-second context.
std::int32_t asr_audio_ctx(std::size_t sample_count);

}  // namespace nuvra
