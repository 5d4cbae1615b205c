#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/capture_control.h"
#include "platform/audio_input.h"
#include "platform/clock.h"
#include "platform/event_sink.h"

namespace nuvra {

// What a capture needs of the program. Shared, because a capture thread whose start timed out may
// still be running when its caller has long gone.
struct CaptureServices {
  std::shared_ptr<AudioInput> input;
  std::shared_ptr<Clock> clock;       // paces the level meter
  std::shared_ptr<EventSink> events;  // null: no level events (no windows yet)
};

// Mono samples at the device's rate.
struct CapturedAudio {
  std::vector<float> samples;
  std::uint32_t sample_rate = 0;
};

namespace detail {
struct PushCaptureState;
}

// One running push-to-talk capture. Destroying a handle that was not stopped also ends the capture
// (the microphone is released) and throws its samples away.
class CaptureHandle {
 public:
  CaptureHandle(CaptureHandle&&) noexcept = default;
  CaptureHandle& operator=(CaptureHandle&&) noexcept;
  ~CaptureHandle();

  std::uint32_t sample_rate() const { return sample_rate_; }

 private:
  friend std::expected<CaptureHandle, std::string> start_push_capture(const CaptureServices&,
                                                                      std::chrono::milliseconds);
  friend std::optional<CapturedAudio> stop_capture_take_samples(CaptureHandle&&);
  friend CapturedAudio snapshot_capture_samples(const CaptureHandle&);

  CaptureHandle(std::shared_ptr<detail::PushCaptureState> state, std::thread thread,
                std::uint32_t sample_rate);
  void abandon();

  std::shared_ptr<detail::PushCaptureState> state_;
  std::thread thread_;
  std::uint32_t sample_rate_ = 0;
};

// Opens the default microphone on a capture thread of its own and answers once it runs. Every block
// is mixed to mono and kept; at most every 33 ms the bar window gets the level of the block in hand
// ("kovi://audio/waveform"). Fails with the opening's text, with "capture thread exited before
// starting", or, when the microphone has not started within `start_deadline`, with a "no default
// input device: ..." text (logged).
[[nodiscard]] std::expected<CaptureHandle, std::string> start_push_capture(
    const CaptureServices& services, std::chrono::milliseconds start_deadline = capture_start_deadline);

// Stops the capture, waits for its thread and answers every sample it kept; nothing when the thread
// ended abnormally.
std::optional<CapturedAudio> stop_capture_take_samples(CaptureHandle&& handle);

// A copy of the samples kept so far; the capture goes on.
CapturedAudio snapshot_capture_samples(const CaptureHandle& handle);

}  // namespace nuvra
