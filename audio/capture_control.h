#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <string>

namespace nuvra {

// How long a capture's start may take before it counts as failed: a sound server that hangs must
// not freeze the dictation that waits for it.
inline constexpr std::chrono::milliseconds capture_start_deadline{5000};

// The meeting point of a capture thread and the threads that start and stop it. The thread reports
// its start once (the device rate or a failure text), then waits for a stop request, then says when
// its stream is closed and when it has ended. The owner's side asks for the stop; an owner that goes
// away without stopping asks for it too, so an abandoned capture never keeps the microphone open.
class CaptureControl {
 public:
  using StartReport = std::expected<std::uint32_t, std::string>;

  // Capture thread side.
  void report_start(StartReport report);
  // Whether the owner has asked for the stop already: after a start that missed its deadline the
  // owner has been answered with a failure and the thread must leave the owner's things alone.
  bool stop_requested();
  // Blocks until a stop is requested.
  void wait_for_stop_request();
  void report_stream_closed();
  // Called last by the thread, however its body ended.
  void report_finished();

  // Owner side. Waits at most `deadline` for the start report; the thread's end without one answers
  // `exited_text`. On failure or time-out the stop is requested, so a thread that opens the device
  // late releases it at once.
  [[nodiscard]] StartReport await_start(std::chrono::milliseconds deadline, const std::string& exited_text);
  void request_stop();
  // Blocks, without a deadline, until the stream is closed or the thread has ended.
  void await_stream_closed();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<StartReport> start_;
  bool stop_requested_ = false;
  bool stream_closed_ = false;
  bool finished_ = false;
};

// Reports a capture thread's end when it leaves its body, also by an exception (a panic).
struct FinishReport {
  CaptureControl& control;
  ~FinishReport() { control.report_finished(); }
};

}  // namespace nuvra
