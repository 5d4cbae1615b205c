#pragma once

#include <whisper.h>

#include <cstddef>

#include "asr/asr_engine.h"

namespace nuvra {

// The model's context parameters: the GPU where one is found, no flash attention, no token-level
// timestamps.
whisper_context_params asr_context_params();

// The decoding parameters of one transcription of `sample_count` samples: greedy with one candidate,
// no translation, nothing printed, the encoder context of asr_audio_ctx, `prompt` (null: none), "es"
// or "en", blanks suppressed, a log-probability threshold of -10, and `abort` polled when given. All
// else keeps the library's greedy defaults.
whisper_full_params asr_full_params(std::size_t sample_count, bool spanish, const char* prompt, int threads,
                                    const AsrAbortFlag* abort);

}  // namespace nuvra
