#include "app/records/recording_transcription.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "asr/incremental_confirm.h"
#include "audio/resample.h"
#include "core/text_rules/repeated_sentences.h"

namespace nuvra {
namespace {

constexpr double samples_16k_per_second = 16'000.0;
constexpr std::uint64_t lead_in_16k = 16'000;  // decoded again before the committed point
constexpr double forced_commit_seconds = 10.0;

// x rounded to the nearest whole number, halves away from zero; negative (and NaN) as 0, too large
// held at the largest value.
std::uint64_t nearest(double x) {
  if (!(x > 0.0)) return 0;
  const double rounded = std::round(x);
  if (rounded >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rounded);
}

std::uint64_t distance(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

// Whether the previous pass heard the segment alike: the same words, starting less than a second
// apart.
bool heard_before(const RecordingSegment& segment, std::span<const RecordingSegment> pending,
                  std::uint64_t one_second) {
  const std::string words = join_words(segment.text);
  return std::ranges::any_of(pending, [&](const RecordingSegment& earlier) {
    return distance(earlier.start, segment.start) < one_second && join_words(earlier.text) == words;
  });
}

struct DecodeWindow {
  std::vector<float> samples_16k;
  double ratio = 0;          // 16 kHz samples per sample of the recording
  std::uint64_t offset = 0;  // the committed point, in samples_16k
  std::uint64_t from = 0;    // the first decoded sample of samples_16k
};

DecodeWindow plan_window(const CapturedSamples& audio, std::uint64_t processed_until) {
  DecodeWindow window;
  window.samples_16k = resample_to_16k(audio.samples, audio.sample_rate);
  window.ratio = static_cast<double>(window.samples_16k.size()) / static_cast<double>(audio.samples.size());
  const std::uint64_t committed_in_copy =
      processed_until > audio.dropped ? processed_until - audio.dropped : 0;
  window.offset = nearest(static_cast<double>(committed_in_copy) * window.ratio);
  window.from = window.offset > lead_in_16k ? window.offset - lead_in_16k : 0;
  return window;
}

// The segment's place in the recording.
RecordingSegment place_segment(const AsrSegment& heard, const DecodeWindow& window, std::uint64_t first) {
  const auto position = [&](std::int64_t centiseconds) {
    const double in_16k =
        static_cast<double>(centiseconds) / 100.0 * samples_16k_per_second + static_cast<double>(window.from);
    return first + nearest(in_16k / window.ratio);
  };
  return {heard.text, position(heard.t0), position(heard.t1)};
}

}  // namespace

void transcribe_recording_samples(const RecordingDecoding& decoding, RecordingTranscription& transcription,
                                  const CapturedSamples& audio, bool wait_for_decoder) {
  if (audio.samples.empty()) return;
  std::uint64_t processed_until = 0;
  std::string prompt;
  {
    const std::scoped_lock lock(transcription.state_mutex);
    processed_until = transcription.state.processed_until;
    prompt = transcription.state.text;
  }
  const DecodeWindow window = plan_window(audio, processed_until);
  if (window.samples_16k.empty() || window.from >= window.samples_16k.size()) return;

  std::unique_lock decoding_lock(decoding.decode_lock, std::defer_lock);
  if (wait_for_decoder) {
    decoding_lock.lock();
  } else if (!decoding_lock.try_lock()) {
    return;  // a dictation is decoding: its user waits, this pass does not
  }
  const AsrAbortFlag never_aborted{false};
  auto heard = decoding.decoder->transcribe_segments_background(
      std::span(window.samples_16k).subspan(window.from), decoding.spanish, prompt, never_aborted);
  decoding_lock.unlock();
  if (!heard || !*heard) return;

  std::vector<RecordingSegment> segments;
  for (const AsrSegment& segment : **heard) {
    RecordingSegment placed = place_segment(segment, window, audio.dropped);
    if (placed.end > processed_until) segments.push_back(std::move(placed));  // not in the re-decoded second
  }
  if (segments.empty()) return;

  const std::scoped_lock lock(transcription.state_mutex);
  RecordingTranscriptState& state = transcription.state;
  const std::uint64_t one_second = nearest(samples_16k_per_second / window.ratio);
  const std::uint64_t ten_seconds = nearest(static_cast<double>(audio.sample_rate) * forced_commit_seconds);
  const std::uint64_t captured_end = audio.dropped + audio.samples.size();
  const std::uint64_t uncommitted =
      captured_end > state.processed_until ? captured_end - state.processed_until : 0;
  const bool forced = uncommitted > ten_seconds;

  std::string committed;
  std::uint64_t newest = state.processed_until;
  // The newest segment may still grow with the words that follow it: it waits for the next pass.
  for (std::size_t index = 0; index + 1 < segments.size(); ++index) {
    const RecordingSegment& segment = segments[index];
    if (!forced && !heard_before(segment, state.pending, one_second)) break;
    committed += segment.text;
    newest = std::max(newest, segment.end);
  }
  if (!committed.empty()) {
    state.text += forced ? drop_repeated_sentences(committed) : committed;
    state.processed_until = newest;
  }
  std::erase_if(segments,
                [&](const RecordingSegment& segment) { return segment.end <= state.processed_until; });
  state.pending = std::move(segments);
}

std::optional<std::string> close_recording_transcript(const RecordingDecoding& decoding,
                                                      RecordingTranscription& transcription,
                                                      const CapturedSamples& audio) {
  std::uint64_t processed_until = 0;
  std::string prompt;
  {
    const std::scoped_lock lock(transcription.state_mutex);
    processed_until = transcription.state.processed_until;
    prompt = transcription.state.text;
  }
  if (audio.samples.empty()) {
    if (prompt.empty()) return std::nullopt;
    return prompt;
  }
  const DecodeWindow window = plan_window(audio, processed_until);
  const std::size_t from = std::min<std::uint64_t>(window.from, window.samples_16k.size());
  // Centiseconds of the decoded audio that lie before the committed point: what ends there is in the
  // committed text already.
  const auto keep_after = static_cast<std::int64_t>(static_cast<double>(window.offset - window.from) /
                                                    samples_16k_per_second * 100.0);

  const std::scoped_lock decoding_lock(decoding.decode_lock);
  auto text = decoding.decoder->transcribe_to_text(std::span(window.samples_16k).subspan(from),
                                                   decoding.spanish, prompt, keep_after);
  if (!text) return std::nullopt;
  return std::move(*text);
}

}  // namespace nuvra
