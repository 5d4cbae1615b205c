#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "audio/capture_buffer.h"
#include "audio/capture_control.h"
#include "audio/push_capture.h"

namespace nuvra {

namespace detail {
struct RecordingCaptureState;
}
struct RecordingCaptureStart;

// One running long recording. Destroying a handle that was not stopped also ends the capture; the
// WAV file is still completed by the capture thread.
class RecordingCaptureHandle {
 public:
  RecordingCaptureHandle(RecordingCaptureHandle&&) noexcept = default;
  RecordingCaptureHandle& operator=(RecordingCaptureHandle&&) noexcept;
  ~RecordingCaptureHandle();

  const SharedCaptureBuffer& buffer() const { return buffer_; }

 private:
  friend std::expected<RecordingCaptureStart, std::string> start_recording_capture(
      const CaptureServices&, const std::filesystem::path&, SharedCaptureBuffer, std::chrono::milliseconds);
  friend void await_recording_stream_closed(RecordingCaptureHandle&);
  friend std::optional<float> stop_recording_capture(RecordingCaptureHandle&&);

  RecordingCaptureHandle(std::shared_ptr<detail::RecordingCaptureState> state, std::thread thread,
                         SharedCaptureBuffer buffer);
  void abandon();

  std::shared_ptr<detail::RecordingCaptureState> state_;
  std::thread thread_;
  SharedCaptureBuffer buffer_;
};

struct RecordingCaptureStart {
  RecordingCaptureHandle handle;
  std::uint32_t sample_rate = 0;
};

// Starts a long recording from the default microphone: every mono sample goes to a mono 32-bit float
// WAV file at `wav_path` (created, or replaced) at the device's rate and into `buffer`, which the
// capture opens afresh for the last 180 s at that rate. Sends no level events. Fails with the
// microphone's texts, "failed to create {path}: {error}", "recording thread exited before starting",
// or a "no default input device: ..." text when the microphone has not started within
// `start_deadline` (logged); a microphone that answers after that leaves the file and the buffer
// alone. A stream that fails to start leaves an empty WAV file behind.
[[nodiscard]] std::expected<RecordingCaptureStart, std::string> start_recording_capture(
    const CaptureServices& services, const std::filesystem::path& wav_path, SharedCaptureBuffer buffer,
    std::chrono::milliseconds start_deadline = capture_start_deadline);

// Asks the capture to stop and waits until its stream is closed: from then on the buffer and its
// overflowed flag are final. The file may still be open; stop_recording_capture completes it.
void await_recording_stream_closed(RecordingCaptureHandle& handle);

// Stops the capture, waits for its thread (which completes the WAV file) and answers the recorded
// duration in seconds; nothing when the thread ended abnormally.
std::optional<float> stop_recording_capture(RecordingCaptureHandle&& handle);

}  // namespace nuvra
