#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asr/asr_parameters.h"
#include "asr/asr_segment.h"

struct whisper_context;

namespace nuvra {

// One loaded speech model. Copies share it; the model is freed when the last copy goes. Every
// transcription makes its own decoding state and frees it before answering, so an engine keeps
// nothing between calls and may be shared between threads.
class AsrEngine {
 public:
  whisper_context* context() const { return context_.get(); }

 private:
  friend std::expected<AsrEngine, std::string> load_asr_engine(std::string_view model_path);
  explicit AsrEngine(std::shared_ptr<whisper_context> context) : context_(std::move(context)) {}

  std::shared_ptr<whisper_context> context_;
};

// Loads a whisper model file (the GPU is used where the library finds one). Fails with "model path is
// not valid UTF-8" or "failed to load whisper model: " and the library's reason.
[[nodiscard]] std::expected<AsrEngine, std::string> load_asr_engine(std::string_view model_path);

// Serialises every decoding of the program: final and incremental passes, recordings' transcriptions
// and warm-ups each hold it for the whole of their call. Decodes share the processors; one at a time
// finishes each sooner.
std::mutex& asr_decode_lock();

// Set by another thread to stop a background transcription early; read by the decoding thread.
using AsrAbortFlag = std::atomic<bool>;

// Transcribes 16 kHz mono samples with greedy decoding: English, or Spanish with `spanish`; `prompt`
// (when not empty) as the text heard before; the mode's thread count; an encoder context fitted to
// the audio's length. Writes the "[asr-timing] ..." line. Segments whose text is not valid UTF-8 are
// left out. Fails with "whisper create_state: ..." or "whisper full: ...".
[[nodiscard]] std::expected<std::vector<AsrSegment>, std::string> transcribe_samples(
    const AsrEngine& engine, std::span<const float> samples, bool spanish, std::string_view prompt,
    TranscribeMode mode, const AsrAbortFlag* abort = nullptr);

// The final pass's text: the samples decoded in the foreground with `prefix` (the text already
// confirmed) as prompt, the segments ending after `start_offset` centiseconds appended to the prefix,
// and the whole filtered (filter_asr_hallucinations).
[[nodiscard]] std::expected<std::string, std::string> transcribe_to_text(const AsrEngine& engine,
                                                                         std::span<const float> samples,
                                                                         bool spanish,
                                                                         std::string_view prefix,
                                                                         std::int64_t start_offset);

// An incremental pass's or a recording's segments, decoded in the background. Nothing when fewer than
// 8,000 samples (half a second) are given (without decoding), when `abort` was set by the end (even
// if the decode failed), or when no segment was heard.
[[nodiscard]] std::expected<std::optional<std::vector<AsrSegment>>, std::string>
transcribe_segments_background(const AsrEngine& engine, std::span<const float> samples, bool spanish,
                               std::string_view prompt, const AsrAbortFlag& abort);

// Decodes in the foreground without a prompt and answers the filtered text of all segments.
[[nodiscard]] std::expected<std::string, std::string> warm_up_transcribe(const AsrEngine& engine,
                                                                         std::span<const float> samples,
                                                                         bool spanish);

// Runs the model once on half a second of silence, so that the first dictation does not pay for the
// first run. Answers only a failure.
[[nodiscard]] std::expected<void, std::string> warm_up_asr(const AsrEngine& engine);

}  // namespace nuvra
