/*
 * Records the default microphone on a thread of its own, writing each block as mono to a WAV file
 * and to the rolling buffer. The thread opens the device, the buffer, the file and the stream in
 * that order, reports the start, sleeps until a stop is requested, then closes the stream before
 * the file. The owner's handle, the thread and the audio callback share one state object, so
 * whichever lasts longest keeps it alive. Normal stopping joins the thread; an abandoned or late
 * one is detached and finishes by itself.
 */
#include "audio/recording_capture.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/audio_levels.h"
#include "audio/default_microphone.h"
#include "audio/wav_writer.h"
#include "core/runtime/log_line.h"
#include "core/runtime/thread_spawn.h"

namespace nuvra {

namespace detail {

struct RecordingCaptureState {
  CaptureControl control;
  // The file's writer, shared by the audio callback and the thread that closes it. Never held
  // together with the buffer's lock.
  std::mutex writer_mutex;
  // Empty until the file has been created and again once close_writer has taken it.
  std::optional<WavWriter> writer;
  // Frames counted by the callback; the thread turns the total into the duration once the stream
  // is closed.
  std::atomic<std::uint64_t> frames{0};
  // Set by the thread when it ended normally; read after joining it.
  std::optional<float> duration_seconds;
};

}  // namespace detail

namespace {

void audio_recording_stream_error(std::string_view error) {
  write_log_line(stderr, "[nuvra-audio] recording stream error: " + std::string(error));
}

// Copies of this callable share the same state, buffer and block list, so copying it neither
// splits the frame count nor reopens anything.
class RecordingCallback {
 public:
  RecordingCallback(std::shared_ptr<detail::RecordingCaptureState> state, SharedCaptureBuffer buffer,
                    std::uint16_t channels)
      : state_(std::move(state)), buffer_(std::move(buffer)), channels_(effective_channel_count(channels)) {}

  void operator()(std::span<const float> interleaved) {
    // One block list per stream, reused: the callback runs for every 20 ms of audio.
    std::vector<float>& block = *block_;
    block.clear();
    // Whole frames only: 960 values in 2 channels give 480. This count stands when there is no
    // writer; the block then stays empty and nothing reaches the buffer, but the frames still
    // count towards the duration.
    std::size_t frames = interleaved.size() / channels_;
    {
      const std::lock_guard lock(state_->writer_mutex);
      if (state_->writer) {
        frames = append_mono_frames(interleaved, channels_, block).frames;
        state_->writer->write_samples(block);
      }
    }
    push_captured_samples(*buffer_, block);
    state_->frames.fetch_add(frames, std::memory_order_relaxed);
  }

 private:
  std::shared_ptr<detail::RecordingCaptureState> state_;
  SharedCaptureBuffer buffer_;
  std::uint16_t channels_;
  std::shared_ptr<std::vector<float>> block_ = std::make_shared<std::vector<float>>();
};

// Completes the file's header and closes it; a failure only costs the file its tail.
void close_writer(detail::RecordingCaptureState& state) {
  // The writer is moved out under the lock and finished after it is released, so the file work
  // does not hold up a callback. A second call finds no writer and does nothing.
  std::optional<WavWriter> writer;
  {
    const std::lock_guard lock(state.writer_mutex);
    if (state.writer) {
      writer.emplace(std::move(*state.writer));
      // Moving from the contained writer does not empty the optional; without the reset the
      // callback would still see a writer.
      state.writer.reset();
    }
  }
  if (writer) (void)writer->finish();
}

void recording_capture_thread(const std::shared_ptr<detail::RecordingCaptureState>& state,
                              const CaptureServices& services, const std::filesystem::path& wav_path,
                              const SharedCaptureBuffer& buffer) {
  auto microphone = find_default_microphone(*services.input);
  if (!microphone) {
    state->control.report_start(std::unexpected(microphone.error()));
    return;
  }
  // A sound server that answered only after the start deadline: the caller was told the start failed
  // and may already use the buffer and the path for another try, so neither is touched.
  if (state->control.stop_requested()) return;
  const std::uint32_t sample_rate = microphone->config.sample_rate;
  // Opened before the stream exists, because a closed buffer would ignore the first blocks.
  // Earlier content is gone from here on, even if creating the file then fails.
  open_capture_buffer(*buffer, sample_rate);

  auto writer = create_wav_file(wav_path, sample_rate);
  if (!writer) {
    state->control.report_start(std::unexpected(writer.error()));
    return;
  }
  {
    const std::lock_guard lock(state->writer_mutex);
    // Must be in place before the stream starts, or the first blocks would be missing from both
    // the file and the buffer.
    state->writer.emplace(std::move(*writer));
  }

  auto stream =
      start_microphone_stream(*microphone, RecordingCallback(state, buffer, microphone->config.channels),
                              audio_recording_stream_error);
  if (!stream) {
    // Closed before the failure is reported, since the caller may reuse the path as soon as it has
    // the answer.
    close_writer(*state);  // an empty WAV file stays behind
    state->control.report_start(std::unexpected(stream.error()));
    return;
  }
  state->control.report_start(sample_rate);

  // Returns at once if the start deadline passed while the stream was being opened, so a late
  // microphone is released immediately.
  state->control.wait_for_stop_request();
  stream->reset();  // the callback does not run again
  // Reported before the file is completed, so a caller that needs just the final buffer does not
  // wait for the disk.
  state->control.report_stream_closed();
  close_writer(*state);

  const std::uint64_t frames = state->frames.load(std::memory_order_relaxed);
  // 96000 frames at 48000 Hz give 2.0 seconds; a rate of 0 gives 0 instead of a division by zero.
  // Being set last, it stays empty if an exception cut the thread short.
  state->duration_seconds =
      sample_rate == 0 ? 0.0f : static_cast<float>(frames) / static_cast<float>(sample_rate);
}

}  // namespace

RecordingCaptureHandle::RecordingCaptureHandle(std::shared_ptr<detail::RecordingCaptureState> state,
                                               std::thread thread, SharedCaptureBuffer buffer)
    : state_(std::move(state)), thread_(std::move(thread)), buffer_(std::move(buffer)) {}

RecordingCaptureHandle& RecordingCaptureHandle::operator=(RecordingCaptureHandle&& other) noexcept {
  if (this != &other) {
    // The running capture must be let go first: assigning over a joinable std::thread terminates
    // the program.
    abandon();
    state_ = std::move(other.state_);
    thread_ = std::move(other.thread_);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

RecordingCaptureHandle::~RecordingCaptureHandle() { abandon(); }

// Detaches instead of joining, so a destructor never waits for the sound server or the file. The
// thread's own reference keeps the state alive. On a moved-from handle this does nothing.
void RecordingCaptureHandle::abandon() {
  if (state_) state_->control.request_stop();
  if (thread_.joinable()) thread_.detach();
  state_.reset();
}

std::expected<RecordingCaptureStart, std::string> start_recording_capture(
    const CaptureServices& services, const std::filesystem::path& wav_path, SharedCaptureBuffer buffer,
    std::chrono::milliseconds start_deadline) {
  auto state = std::make_shared<detail::RecordingCaptureState>();
  // Everything is captured by value, because after a timed-out start the thread can outlive this
  // call and its arguments.
  std::thread thread = spawn_thread("recording-capture", [state, services, wav_path, buffer] {
    // Declared before the body runs, so the end is reported after the body's own locals, the
    // stream among them, are destroyed.
    const FinishReport finish{state->control};
    recording_capture_thread(state, services, wav_path, buffer);
  });
  auto started = state->control.await_start(start_deadline, "recording thread exited before starting");
  if (!started) {
    // Joining here could block for as long as the device call hangs, which would defeat the
    // deadline.
    thread.detach();
    return std::unexpected(started.error());
  }
  return RecordingCaptureStart{RecordingCaptureHandle(std::move(state), std::move(thread), std::move(buffer)),
                               *started};
}

void await_recording_stream_closed(RecordingCaptureHandle& handle) {
  if (!handle.state_) return;
  // The handle stays usable; the later stop repeats this request without effect and then joins.
  handle.state_->control.request_stop();
  handle.state_->control.await_stream_closed();
}

std::optional<float> stop_recording_capture(RecordingCaptureHandle&& handle) {
  // Taking the handle over leaves the caller's empty, so stopping it a second time answers
  // nothing.
  RecordingCaptureHandle stopping = std::move(handle);
  if (!stopping.state_ || !stopping.thread_.joinable()) return std::nullopt;
  stopping.state_->control.request_stop();
  // The thread writes the duration without a lock; the join is what makes reading it here free of
  // a race.
  stopping.thread_.join();
  return stopping.state_->duration_seconds;
}

}  // namespace nuvra
