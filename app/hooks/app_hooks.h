#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "asr/asr_engine.h"
#include "core/runtime/fatal.h"

namespace nuvra {

// One function slot of AppHooks. The start-up routine sets it once, before the threads and windows
// that run it exist; until then running it does nothing. The function is never replaced once set,
// so running it takes no lock.
template <class Signature>
class HookSlot;

template <class Result, class... Args>
class HookSlot<Result(Args...)> {
 public:
  HookSlot() = default;
  HookSlot(const HookSlot&) = delete;
  HookSlot& operator=(const HookSlot&) = delete;

  // A second setting is fatal.
  void set(std::function<Result(Args...)> function) {
    const std::scoped_lock lock(set_mutex_);
    if (is_set_.load(std::memory_order_relaxed)) fatal("an application hook was set twice");
    function_ = std::move(function);
    is_set_.store(true, std::memory_order_release);
  }

  bool is_set() const { return is_set_.load(std::memory_order_acquire); }

  // Runs the function on the caller's thread. While the slot is unset it does nothing and answers
  // the empty result: false, none, a null pointer.
  Result run(Args... args) const {
    if (is_set() && function_) return function_(std::forward<Args>(args)...);
    return Result();
  }

 private:
  std::mutex set_mutex_;
  std::atomic<bool> is_set_{false};
  std::function<Result(Args...)> function_;  // written once, under set_mutex_, before is_set_
};

// The functions through which the record modules reach the engine, the settings and the windows
// without depending on them. Periods are in seconds; none means kept indefinitely.
struct AppHooks {
  // One pass of the reminder watcher, run after a command that may have ended the shown reminder.
  HookSlot<void()> check_due_reminders;
  // The recording_retention setting's period.
  HookSlot<std::optional<std::uint64_t>()> recording_retention_period;
  // The loaded speech engine, or none before the first load.
  HookSlot<std::optional<AsrEngine>()> current_asr_engine;
  // The lock that serialises every speech decoding (asr_decode_lock).
  HookSlot<std::mutex*()> asr_decode_lock;
  // Whether the program runs in Spanish.
  HookSlot<bool()> ui_is_spanish;
  // The recording_transcription_enabled setting.
  HookSlot<bool()> recordings_transcription_enabled;
  // Tells the hub that a stored recording's transcript is ready.
  HookSlot<void(std::uint64_t recording_id)> notify_recording_transcript_ready;
  // The cloud_history_retention setting's period.
  HookSlot<std::optional<std::uint64_t>()> cloud_history_retention_period;
};

}  // namespace nuvra
