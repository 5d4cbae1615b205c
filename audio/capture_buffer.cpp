/*
 * Keeps the newest samples of a capture in a queue bounded by a maximum, while each sample's
 * absolute index stays the same as the front is cut away. Pushing trims what no longer fits and
 * discarding cuts what the reader is done with; both add what they remove to one dropped count. A
 * reader drains a copy, works on it without the lock, then discards up to the position it reached.
 */
#include "audio/capture_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nuvra {

std::uint64_t capture_buffer_maximum(std::uint32_t sample_rate) {
  const float maximum = capture_buffer_seconds * static_cast<float>(sample_rate);
  // Written as a negation so that a NaN would also give 0; at 48000 Hz the product is 8640000.
  if (!(maximum > 0.0f)) return 0;
  // Converting a float of 2^64 or more to this type is undefined, so it is clamped first.
  if (maximum >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(maximum);
}

SharedCaptureBuffer new_capture_buffer(std::uint32_t sample_rate, std::uint64_t maximum) {
  auto buffer = std::make_shared<CaptureBuffer>();
  buffer->contents_ = CaptureBuffer::Contents{};
  buffer->contents_->maximum = maximum;
  buffer->contents_->sample_rate = sample_rate;
  return buffer;
}

void open_capture_buffer(CaptureBuffer& buffer, std::uint32_t sample_rate) {
  const std::lock_guard lock(buffer.lock_);
  buffer.contents_ = CaptureBuffer::Contents{};
  buffer.contents_->maximum = capture_buffer_maximum(sample_rate);
  buffer.contents_->sample_rate = sample_rate;
}

void push_captured_samples(CaptureBuffer& buffer, std::span<const float> samples) {
  const std::lock_guard lock(buffer.lock_);
  if (!buffer.contents_) return;
  CaptureBuffer::Contents& c = *buffer.contents_;
  c.samples.insert(c.samples.end(), samples.begin(), samples.end());
  if (c.samples.size() > c.maximum) {
    // With a maximum of 10, 8 samples held and 5 pushed, 13 are held, so the 3 oldest go and
    // dropped rises by 3.
    const std::uint64_t excess = c.samples.size() - c.maximum;
    c.samples.erase(c.samples.begin(), c.samples.begin() + static_cast<std::ptrdiff_t>(excess));
    c.dropped += excess;
    c.overflowed = true;
  }
}

CapturedSamples drain_captured_samples(CaptureBuffer& buffer) {
  const std::lock_guard lock(buffer.lock_);
  if (!buffer.contents_) return {};
  const CaptureBuffer::Contents& c = *buffer.contents_;
  return {{c.samples.begin(), c.samples.end()}, c.dropped, c.sample_rate};
}

void discard_captured_before(CaptureBuffer& buffer, std::uint64_t position, std::uint64_t margin) {
  const std::uint64_t target = margin >= position ? 0 : position - margin;
  const std::lock_guard lock(buffer.lock_);
  if (!buffer.contents_) return;
  CaptureBuffer::Contents& c = *buffer.contents_;
  if (target <= c.dropped) return;
  // Capped at what is held: with dropped 100 and 50 samples, a target of 200 removes 50 and leaves
  // dropped at 150, the index of the next sample pushed.
  const std::uint64_t n = std::min<std::uint64_t>(c.samples.size(), target - c.dropped);
  c.samples.erase(c.samples.begin(), c.samples.begin() + static_cast<std::ptrdiff_t>(n));
  c.dropped += n;
}

bool capture_buffer_overflowed(CaptureBuffer& buffer) {
  const std::lock_guard lock(buffer.lock_);
  return buffer.contents_ && buffer.contents_->overflowed;
}

}  // namespace nuvra
