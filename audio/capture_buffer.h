#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace nuvra {

// What `drain_captured_samples` copies out of a buffer.
struct CapturedSamples {
  std::vector<float> samples;  // oldest first
  std::uint64_t dropped = 0;   // absolute index of samples[0]
  std::uint32_t sample_rate = 0;
};

// The rolling buffer of a long recording: the capture appends every mono sample, the recordings
// module copies what it has not transcribed yet and then discards it. It holds at most `maximum`
// samples; older ones are dropped at the front. Samples are addressed by their absolute index,
// counted from the capture's first sample: dropped + place in the queue.
//
// A buffer is closed until a capture opens it; a closed buffer ignores pushes and reads as empty
// with dropped 0, rate 0 and no overflow. Every operation takes the buffer's one lock for its
// whole duration. Shared between the audio callback and the recordings module's threads.
class CaptureBuffer {
 public:
  CaptureBuffer() = default;  // closed: std::make_shared<CaptureBuffer>() for a recording not yet started
  CaptureBuffer(const CaptureBuffer&) = delete;
  CaptureBuffer& operator=(const CaptureBuffer&) = delete;

 private:
  struct Contents {
    std::deque<float> samples;
    std::uint64_t dropped = 0;  // absolute index of samples.front()
    std::uint64_t maximum = 0;
    std::uint32_t sample_rate = 0;
    bool overflowed = false;  // samples were removed for lack of room
  };

  friend std::shared_ptr<CaptureBuffer> new_capture_buffer(std::uint32_t, std::uint64_t);
  friend void open_capture_buffer(CaptureBuffer&, std::uint32_t);
  friend void push_captured_samples(CaptureBuffer&, std::span<const float>);
  friend CapturedSamples drain_captured_samples(CaptureBuffer&);
  friend void discard_captured_before(CaptureBuffer&, std::uint64_t, std::uint64_t);
  friend bool capture_buffer_overflowed(CaptureBuffer&);

  std::mutex lock_;
  std::optional<Contents> contents_;  // absent while closed; guarded by lock_
};

using SharedCaptureBuffer = std::shared_ptr<CaptureBuffer>;

// How many seconds a long recording's buffer holds.
inline constexpr float capture_buffer_seconds = 180.0f;

// An open, empty buffer (dropped 0, no overflow).
SharedCaptureBuffer new_capture_buffer(std::uint32_t sample_rate, std::uint64_t maximum);

// The capture's start: (re)opens the buffer empty for 180 s at `sample_rate`, releasing any earlier
// content.
void open_capture_buffer(CaptureBuffer& buffer, std::uint32_t sample_rate);

// 180 x rate computed in single precision, as a whole number of samples.
std::uint64_t capture_buffer_maximum(std::uint32_t sample_rate);

// Appends at the back; when more than `maximum` samples are then held, the excess oldest go, count
// as dropped and mark the buffer overflowed. With a maximum of 0 every sample is dropped.
void push_captured_samples(CaptureBuffer& buffer, std::span<const float> samples);

// A copy of everything buffered; the buffer is left as it is.
CapturedSamples drain_captured_samples(CaptureBuffer& buffer);

// Removes the buffered samples whose absolute index lies before position - margin (0 when the
// margin reaches past the start).
void discard_captured_before(CaptureBuffer& buffer, std::uint64_t position, std::uint64_t margin);

bool capture_buffer_overflowed(CaptureBuffer& buffer);

}  // namespace nuvra
