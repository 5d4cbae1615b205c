/*
 * Loads whisper models and runs decodes on them, turning the C library's failures into error
 * texts. Every transcription ends in transcribe_samples, which makes a fresh decoding state, runs
 * the decode, logs its timing and copies the segments out before the state is freed. The other
 * entry points add only their own policy around it: a prefix and a filter, an early stop, or a run
 * on silence. asr_decode_lock is handed out but not taken here, so holding it around a call is up
 * to the caller.
 */
#include "asr/asr_engine.h"

#include <fmt/format.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <utility>

#include "asr/asr_timing_line.h"
#include "asr/transcript_filter.h"
#include "asr/whisper_parameters.h"
#include "core/runtime/log_line.h"
#include "core/runtime/processor_count.h"
#include "core/text/utf8.h"
#include "core/text/white_space_text.h"
#include "engines/engine_runtime.h"

namespace nuvra {

namespace {

// At 16 kHz, 8,000 / 16,000 = 0.5 s. It is both the least audio a background pass decodes and the
// length of the warm-up's silence.
constexpr std::size_t half_second_samples = 8'000;

// whisper.cpp and ggml talk a lot on stderr; the engine's only line is its timing line. Error lines
// are kept for the failure text of the call that raised them, on the thread that runs it.
thread_local std::string* library_errors = nullptr;

// Each error line replaces the one before, so the last one is what a failure reports. Blank lines
// are skipped lest they wipe out a useful reason. On a thread with no LibraryErrors alive the
// pointer is null and the line is dropped.
void on_library_log(ggml_log_level level, const char* text, void*) {
  if (level == GGML_LOG_LEVEL_ERROR && library_errors != nullptr && text != nullptr) {
    const std::string_view line = trim_white_space(text);
    if (!line.empty()) *library_errors = line;
  }
}

void start_speech_engine() {
  static std::once_flag started;
  // The log callback is process-wide, so it is set once; a second thread loading a model meanwhile
  // waits here until the back ends are up.
  std::call_once(started, [] {
    // First, so that loading the back ends stays quiet too.
    whisper_log_set(on_library_log, nullptr);
    start_engines("[kovi:win] ");
  });
}

// Collects the library's last error line for the length of one call.
class LibraryErrors {
 public:
  // Remembers the collector that was active before, so that scopes can nest; the destructor puts
  // it back. An object must therefore end on the thread that made it, in reverse order of
  // creation.
  LibraryErrors() : previous_(std::exchange(library_errors, &last_)) {}
  ~LibraryErrors() { library_errors = previous_; }
  // The thread's pointer holds the address of this object's last_, so a copy would restore the
  // outer collector a second time.
  LibraryErrors(const LibraryErrors&) = delete;
  LibraryErrors& operator=(const LibraryErrors&) = delete;

  std::string reason(std::string_view fallback) const {
    return last_.empty() ? std::string(fallback) : last_;
  }

 private:
  std::string last_;
  std::string* previous_;
};

// Fractions are cut off, so 812.9 ms counts as 812. `from` must not be later than `to`: a negative
// difference would wrap to a huge number.
std::uint64_t milliseconds_between(std::chrono::steady_clock::time_point from,
                                   std::chrono::steady_clock::time_point to) {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

// Lets a unique_ptr release the decoding state on every way out of a transcription, failures
// included.
struct StateFree {
  void operator()(whisper_state* state) const { whisper_free_state(state); }
};

// Takes all segments whatever their times, whereas segment_texts_after with an offset of 0 would
// lose one that ends at 0.
std::string concatenated_texts(const std::vector<AsrSegment>& segments) {
  std::string text;
  for (const AsrSegment& segment : segments) text += segment.text;
  return text;
}

}  // namespace

// The mutex is made on first use, which the language keeps thread-safe, and is not recursive: a
// thread already holding it must not lock it again.
std::mutex& asr_decode_lock() {
  static std::mutex lock;
  return lock;
}

std::expected<AsrEngine, std::string> load_asr_engine(std::string_view model_path) {
  if (!is_well_formed_utf8(model_path)) return std::unexpected(std::string("model path is not valid UTF-8"));
  // c_str() would end at the NUL, and the library would try to open a different, shorter path.
  if (model_path.find('\0') != std::string_view::npos) {
    return std::unexpected(std::string("failed to load whisper model: the path contains a NUL character"));
  }
  start_speech_engine();
  // Has to exist before the library call below, or the reason for a failed load is lost.
  const LibraryErrors errors;
  const std::string path(model_path);
  // Loads the model without a decoding state, since each transcription makes its own. The path was
  // copied because a string_view need not end in a NUL.
  whisper_context* context = whisper_init_from_file_with_params_no_state(path.c_str(), asr_context_params());
  if (context == nullptr) {
    return std::unexpected("failed to load whisper model: " + errors.reason("cannot load " + path));
  }
  return AsrEngine(std::shared_ptr<whisper_context>(context, whisper_free));
}

std::expected<std::vector<AsrSegment>, std::string> transcribe_samples(const AsrEngine& engine,
                                                                       std::span<const float> samples,
                                                                       bool spanish, std::string_view prompt,
                                                                       TranscribeMode mode,
                                                                       const AsrAbortFlag* abort) {
  // An engine that has been moved from holds no context.
  if (engine.context() == nullptr)
    return std::unexpected(std::string("whisper create_state: no model is loaded"));
  // The library takes C strings: a prompt with a NUL in it would be cut short without a word.
  if (prompt.find('\0') != std::string_view::npos) {
    return std::unexpected(std::string("whisper full: the prompt contains a NUL character"));
  }
  // The library counts samples in an int, and the cast at the decode would overflow beyond it. The
  // limit of 2,147,483,647 samples is about 37 hours of audio.
  if (samples.size() > static_cast<std::size_t>(INT_MAX)) {
    return std::unexpected(
        fmt::format("whisper full: {} samples are more than one decode can take", samples.size()));
  }
  const LibraryErrors errors;
  const auto start = std::chrono::steady_clock::now();
  const std::unique_ptr<whisper_state, StateFree> state(whisper_init_state(engine.context()));
  if (state == nullptr) {
    return std::unexpected("whisper create_state: " + errors.reason("cannot allocate a decoding state"));
  }
  const std::uint64_t state_ms = milliseconds_between(start, std::chrono::steady_clock::now());

  // A named copy, because the parameters carry a plain C pointer that has to stay valid until the
  // decode is over. An empty prompt is passed as null.
  const std::string prompt_text(prompt);
  const whisper_full_params params =
      asr_full_params(samples.size(), spanish, prompt_text.empty() ? nullptr : prompt_text.c_str(),
                      asr_thread_count(mode, logical_processor_count()), abort);
  const auto decode_start = std::chrono::steady_clock::now();
  const int result = whisper_full_with_state(engine.context(), state.get(), params, samples.data(),
                                             static_cast<int>(samples.size()));
  // A failed decode returns before the timing line is written, so each such line stands for a
  // decode that succeeded.
  if (result != 0) {
    return std::unexpected("whisper full: " +
                           errors.reason(fmt::format("decoding failed with code {}", result)));
  }
  const std::uint64_t decode_ms = milliseconds_between(decode_start, std::chrono::steady_clock::now());
  write_log_line(stderr, asr_timing_line(state_ms, decode_ms, samples.size(), mode));

  std::vector<AsrSegment> segments;
  const int count = whisper_full_n_segments_from_state(state.get());
  for (int i = 0; i < count; ++i) {
    const char* text = whisper_full_get_segment_text_from_state(state.get(), i);
    if (text == nullptr || !is_well_formed_utf8(text)) continue;
    // The text belongs to the state, which is freed on return, so it is copied into the segment
    // here. Times are kept as the library gives them, in centiseconds.
    segments.push_back({text, whisper_full_get_segment_t0_from_state(state.get(), i),
                        whisper_full_get_segment_t1_from_state(state.get(), i)});
  }
  return segments;
}

std::expected<std::string, std::string> transcribe_to_text(const AsrEngine& engine,
                                                           std::span<const float> samples, bool spanish,
                                                           std::string_view prefix,
                                                           std::int64_t start_offset) {
  const auto segments = transcribe_samples(engine, samples, spanish, prefix, TranscribeMode::Foreground);
  if (!segments) return std::unexpected(segments.error());
  // The prefix serves twice, as the decode's prompt and as the start of the answer. With an offset
  // of 100, a segment ending at 90 is left out as already in the prefix and one ending at 250 is
  // appended. The filter sees the joined text, prefix included.
  return filter_asr_hallucinations(std::string(prefix) + segment_texts_after(*segments, start_offset));
}

std::expected<std::optional<std::vector<AsrSegment>>, std::string> transcribe_segments_background(
    const AsrEngine& engine, std::span<const float> samples, bool spanish, std::string_view prompt,
    const AsrAbortFlag& abort) {
  if (samples.size() < half_second_samples) return std::nullopt;
  auto segments = transcribe_samples(engine, samples, spanish, prompt, TranscribeMode::Background, &abort);
  // Tested before the error, since a decode stopped on request may report failure and that must
  // not reach the caller as one. Relaxed order is enough: the flag guards no other data.
  if (abort.load(std::memory_order_relaxed)) return std::nullopt;
  if (!segments) return std::unexpected(segments.error());
  if (segments->empty()) return std::nullopt;
  return std::move(*segments);
}

std::expected<std::string, std::string> warm_up_transcribe(const AsrEngine& engine,
                                                           std::span<const float> samples, bool spanish) {
  const auto segments = transcribe_samples(engine, samples, spanish, {}, TranscribeMode::Foreground);
  if (!segments) return std::unexpected(segments.error());
  // Filtered like the final pass's text, but with no prefix and no cutoff.
  return filter_asr_hallucinations(concatenated_texts(*segments));
}

// The text is thrown away, so whatever the model makes of the silence does not matter.
std::expected<void, std::string> warm_up_asr(const AsrEngine& engine) {
  const std::vector<float> silence(half_second_samples, 0.0f);
  const auto text = warm_up_transcribe(engine, silence, false);
  if (!text) return std::unexpected(text.error());
  return {};
}

}  // namespace nuvra
