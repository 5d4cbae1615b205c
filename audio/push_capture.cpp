#include "audio/push_capture.h"

#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>

#include "audio/audio_levels.h"
#include "audio/default_microphone.h"
#include "core/runtime/log_line.h"
#include "core/runtime/thread_spawn.h"

namespace nuvra {

namespace detail {

struct PushCaptureState {
  CaptureControl control;
  // Every mono sample so far; the audio callback appends, snapshots copy, the thread's end takes it.
  // The only lock of a capture's data, held for one block, one copy or the final take.
  std::mutex samples_mutex;
  std::vector<float> samples;
  // Set by the thread when it ended normally; read after joining it.
  std::optional<CapturedAudio> result;
};

}  // namespace detail

namespace {

std::chrono::nanoseconds monotonic_now(Clock& clock) {
  return std::chrono::milliseconds(clock.monotonic_ms());
}

void audio_stream_error(std::string_view error) {
  write_log_line(stderr, "[nuvra-audio] stream error: " + std::string(error));
}

// The data callback's own state; the audio layer calls it from one thread at a time.
class WaveformCallback {
 public:
  WaveformCallback(std::shared_ptr<detail::PushCaptureState> state, CaptureServices services,
                   std::uint16_t channels)
      : state_(std::move(state)),
        services_(std::move(services)),
        channels_(effective_channel_count(channels)),
        meter_(std::make_shared<WaveformMeter>(monotonic_now(*services_.clock))) {}

  void operator()(std::span<const float> interleaved) {
    MonoBlock block;
    {
      const std::lock_guard lock(state_->samples_mutex);
      block = append_mono_frames(interleaved, channels_, state_->samples);
    }
    const auto levels = meter_->on_block(block, monotonic_now(*services_.clock));
    if (levels && services_.events) {
      services_.events->emit(waveform_window, waveform_event, waveform_levels_json(*levels).dump());
    }
  }

 private:
  std::shared_ptr<detail::PushCaptureState> state_;
  CaptureServices services_;
  std::uint16_t channels_;
  std::shared_ptr<WaveformMeter> meter_;  // shared: std::function copies its target
};

void push_capture_thread(const std::shared_ptr<detail::PushCaptureState>& state,
                         const CaptureServices& services) {
  auto microphone = find_default_microphone(*services.input);
  if (!microphone) {
    state->control.report_start(std::unexpected(microphone.error()));
    return;
  }
  const std::uint32_t sample_rate = microphone->config.sample_rate;
  // The meter's first interval counts from here, once the configuration is known.
  WaveformCallback on_data(state, services, microphone->config.channels);
  auto stream = start_microphone_stream(*microphone, std::move(on_data), audio_stream_error);
  if (!stream) {
    state->control.report_start(std::unexpected(stream.error()));
    return;
  }
  state->control.report_start(sample_rate);

  state->control.wait_for_stop_request();
  stream->reset();  // the callback does not run again
  state->control.report_stream_closed();

  CapturedAudio result{.samples = {}, .sample_rate = sample_rate};
  {
    const std::lock_guard lock(state->samples_mutex);
    result.samples = std::exchange(state->samples, {});
  }
  state->result = std::move(result);
}

}  // namespace

CaptureHandle::CaptureHandle(std::shared_ptr<detail::PushCaptureState> state, std::thread thread,
                             std::uint32_t sample_rate)
    : state_(std::move(state)), thread_(std::move(thread)), sample_rate_(sample_rate) {}

CaptureHandle& CaptureHandle::operator=(CaptureHandle&& other) noexcept {
  if (this != &other) {
    abandon();
    state_ = std::move(other.state_);
    thread_ = std::move(other.thread_);
    sample_rate_ = other.sample_rate_;
  }
  return *this;
}

CaptureHandle::~CaptureHandle() { abandon(); }

void CaptureHandle::abandon() {
  if (state_) state_->control.request_stop();
  if (thread_.joinable()) thread_.detach();
  state_.reset();
}

std::expected<CaptureHandle, std::string> start_push_capture(const CaptureServices& services,
                                                             std::chrono::milliseconds start_deadline) {
  auto state = std::make_shared<detail::PushCaptureState>();
  std::thread thread = spawn_thread("push-capture", [state, services] {
    const FinishReport finish{state->control};
    push_capture_thread(state, services);
  });
  auto started = state->control.await_start(start_deadline, "capture thread exited before starting");
  if (!started) {
    // Not joined: a thread stuck in the sound server ends by itself once the server answers.
    thread.detach();
    return std::unexpected(started.error());
  }
  return CaptureHandle(std::move(state), std::move(thread), *started);
}

std::optional<CapturedAudio> stop_capture_take_samples(CaptureHandle&& handle) {
  CaptureHandle stopping = std::move(handle);
  if (!stopping.state_ || !stopping.thread_.joinable()) return std::nullopt;
  stopping.state_->control.request_stop();
  stopping.thread_.join();
  return std::move(stopping.state_->result);
}

CapturedAudio snapshot_capture_samples(const CaptureHandle& handle) {
  CapturedAudio copy{.samples = {}, .sample_rate = handle.sample_rate_};
  if (handle.state_) {
    const std::lock_guard lock(handle.state_->samples_mutex);
    copy.samples = handle.state_->samples;
  }
  return copy;
}

}  // namespace nuvra
