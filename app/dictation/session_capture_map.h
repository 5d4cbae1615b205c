#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "audio/push_capture.h"

namespace nuvra {

// The microphones of the dictations in flight, by session: the join handle of each dictation's
// mic-open thread, the capture that thread opened, and the count of discarded taps. A tap can be
// thrown away while its microphone is still opening; the count tells the mic-open thread so, and
// the capture map's mutex orders the two: a capture is either filed before the discard (which then
// takes and stops it) or sees the raised count and is stopped by its own thread.
//
// Two mutexes, each taken alone and only for a map operation (and the sample copy of a snapshot):
// the mic-thread map's and the capture map's, which also guards the raising of the count.
class SessionCaptureMap {
 public:
  SessionCaptureMap() = default;
  SessionCaptureMap(const SessionCaptureMap&) = delete;
  SessionCaptureMap& operator=(const SessionCaptureMap&) = delete;
  // Mic-open threads still kept are let go: like every thread of the program, they are not waited
  // for at exit.
  ~SessionCaptureMap();

  // Keeps the join handle of `session`'s mic-open thread; one already kept for the session is let go
  // and its thread runs on. When a tap was thrown away since the count read `generation_at_open`, its
  // discard may have looked for the handle already: the thread is let go instead of kept.
  void keep_mic_thread(std::uint64_t session, std::thread thread, std::uint64_t generation_at_open);
  // The final pass takes the handle out to join the thread; nothing when none was kept.
  std::optional<std::thread> take_mic_thread(std::uint64_t session);

  // How many taps were thrown away so far; the mic-open thread gets the value read at its start.
  std::uint64_t discard_generation() const { return discard_generation_.load(); }

  // Files the capture that `session`'s mic-open thread opened, unless a tap was thrown away since
  // the count read `generation_at_open`: then the capture is answered back for the caller to stop.
  std::optional<CaptureHandle> file_capture(std::uint64_t session, CaptureHandle capture,
                                            std::uint64_t generation_at_open);
  // Takes the session's capture out (the final pass stops it); nothing when none is filed.
  std::optional<CaptureHandle> take_capture(std::uint64_t session);
  // A thrown-away tap: raises the count and takes the session's capture out, if one is filed.
  std::optional<CaptureHandle> discard(std::uint64_t session);
  // A copy of what the session's capture has recorded so far; nothing when none is filed.
  std::optional<CapturedAudio> snapshot(std::uint64_t session) const;

 private:
  std::mutex mic_threads_mutex_;
  std::unordered_map<std::uint64_t, std::thread> mic_threads_;

  mutable std::mutex captures_mutex_;
  std::unordered_map<std::uint64_t, CaptureHandle> captures_;
  std::atomic<std::uint64_t> discard_generation_{0};  // raised under captures_mutex_
};

}  // namespace nuvra
