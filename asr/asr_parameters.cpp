#include "asr/asr_parameters.h"

#include <algorithm>
#include <cmath>

namespace nuvra {

std::string_view transcribe_mode_name(TranscribeMode mode) {
  return mode == TranscribeMode::Foreground ? "Foreground" : "Background";
}

int asr_thread_count(TranscribeMode mode, int logical_processors) {
  if (mode == TranscribeMode::Foreground) return logical_processors;
  return logical_processors >= 6 ? logical_processors / 2 : 2;
}

std::int32_t asr_audio_ctx(std::size_t sample_count) {
  // Single precision on purpose, step by step: 8 s of audio gives 480.00006 and so 481 positions.
  const float positions = static_cast<float>(sample_count) / 16000.0f / 30.0f * 1500.0f * 1.2f;
  return static_cast<std::int32_t>(std::clamp(std::ceil(positions), 256.0f, 1500.0f));
}

}  // namespace nuvra
