/*
 * Holds the mic-open threads and captures by session until someone takes them out, so that each
 * has one owner at a time. An opener reads the discard count at its start and hands it back when
 * filing; a discard in between, of whichever session, makes the two differ and the filing is
 * refused. A capture that is refused or taken out belongs to the caller.
 */
#include "app/dictation/session_capture_map.h"

#include <utility>

namespace nuvra {

namespace {

// The caller holds the map's mutex. The value is moved out first because the erase destroys what
// is left in the entry.
template <class Value>
std::optional<Value> take_entry(std::unordered_map<std::uint64_t, Value>& map, std::uint64_t session) {
  const auto entry = map.find(session);
  if (entry == map.end()) return std::nullopt;
  std::optional<Value> taken(std::move(entry->second));
  map.erase(entry);
  return taken;
}

}  // namespace

SessionCaptureMap::~SessionCaptureMap() {
  for (auto& [session, thread] : mic_threads_) {
    // Destroying a joinable std::thread terminates the process, so the handles are detached before
    // the map goes.
    if (thread.joinable()) thread.detach();
  }
}

void SessionCaptureMap::keep_mic_thread(std::uint64_t session, std::thread thread,
                                        std::uint64_t generation_at_open) {
  std::thread let_go;
  {
    const std::scoped_lock lock(mic_threads_mutex_);
    if (discard_generation_.load() != generation_at_open) {
      let_go = std::move(thread);
    } else {
      // For a new session operator[] first creates an empty thread, which comes back not joinable
      // and needs no detach.
      let_go = std::exchange(mic_threads_[session], std::move(thread));
    }
  }
  if (let_go.joinable()) let_go.detach();
}

std::optional<std::thread> SessionCaptureMap::take_mic_thread(std::uint64_t session) {
  const std::scoped_lock lock(mic_threads_mutex_);
  return take_entry(mic_threads_, session);
}

std::optional<CaptureHandle> SessionCaptureMap::file_capture(std::uint64_t session, CaptureHandle capture,
                                                             std::uint64_t generation_at_open) {
  const std::scoped_lock lock(captures_mutex_);
  if (discard_generation_.load() != generation_at_open) return capture;
  captures_.insert_or_assign(session, std::move(capture));
  return std::nullopt;
}

std::optional<CaptureHandle> SessionCaptureMap::take_capture(std::uint64_t session) {
  const std::scoped_lock lock(captures_mutex_);
  return take_entry(captures_, session);
}

std::optional<CaptureHandle> SessionCaptureMap::discard(std::uint64_t session) {
  const std::scoped_lock lock(captures_mutex_);
  // Raised even when no capture is filed, which is the case where the microphone may still be
  // opening.
  discard_generation_.fetch_add(1);
  return take_entry(captures_, session);
}

std::optional<CapturedAudio> SessionCaptureMap::snapshot(std::uint64_t session) const {
  const std::scoped_lock lock(captures_mutex_);
  const auto entry = captures_.find(session);
  if (entry == captures_.end()) return std::nullopt;
  return snapshot_capture_samples(entry->second);
}

}  // namespace nuvra
