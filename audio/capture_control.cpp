/*
 * Passes a capture's progress between its thread and its owner through one-way flags and a start
 * report, all guarded by one mutex. Every change wakes all waiters, because threads waiting for
 * different conditions share the one condition variable. No flag is ever cleared, so a wait that
 * begins after its event returns at once.
 */
#include "audio/capture_control.h"

#include <fmt/format.h>

#include <cstdio>

#include "core/runtime/log_line.h"

namespace nuvra {

void CaptureControl::report_start(StartReport report) {
  const std::lock_guard lock(mutex_);
  // The first report wins; a later one is ignored.
  if (!start_) start_ = std::move(report);
  changed_.notify_all();
}

bool CaptureControl::stop_requested() {
  const std::lock_guard lock(mutex_);
  return stop_requested_;
}

void CaptureControl::wait_for_stop_request() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stop_requested_; });
}

void CaptureControl::report_stream_closed() {
  const std::lock_guard lock(mutex_);
  stream_closed_ = true;
  changed_.notify_all();
}

void CaptureControl::report_finished() {
  const std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

CaptureControl::StartReport CaptureControl::await_start(std::chrono::milliseconds deadline,
                                                        const std::string& exited_text) {
  std::unique_lock lock(mutex_);
  // The result is the condition's value at the end of the wait, so a report that arrives just at
  // the deadline still counts.
  const bool reported = changed_.wait_for(lock, deadline, [this] { return start_.has_value() || finished_; });
  StartReport report = std::unexpected(exited_text);
  if (!reported) {
    report = std::unexpected(
        fmt::format("no default input device: the microphone did not start within {} ms", deadline.count()));
    write_log_line(stderr, "[nuvra-audio] capture start timed out after " + std::to_string(deadline.count()) +
                               " ms; the sound server does not answer");
  } else if (start_) {
    report = *start_;
  }
  if (!report) {
    // Set under the lock that judged the start, so no late report slips in between. Calling
    // request_stop() here would deadlock on mutex_.
    stop_requested_ = true;
    changed_.notify_all();
  }
  return report;
}

void CaptureControl::request_stop() {
  const std::lock_guard lock(mutex_);
  stop_requested_ = true;
  changed_.notify_all();
}

void CaptureControl::await_stream_closed() {
  std::unique_lock lock(mutex_);
  // A thread whose start failed ends without reporting a closed stream, so its end must also
  // release this wait.
  changed_.wait(lock, [this] { return stream_closed_ || finished_; });
}

}  // namespace nuvra
