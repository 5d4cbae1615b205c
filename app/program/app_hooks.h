#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

#include "core/runtime/fatal.h"

namespace nuvra {

// One function slot of AppHooks. The start-up routine sets it once, before the threads and windows
// that run it exist; until then running it does nothing. The function is never replaced once set,
// so running it takes no lock.
template <class Signature>
class HookSlot;

template <class... Args>
class HookSlot<void(Args...)> {
 public:
  HookSlot() = default;
  HookSlot(const HookSlot&) = delete;
  HookSlot& operator=(const HookSlot&) = delete;

  // A second setting is fatal.
  void set(std::function<void(Args...)> function) {
    const std::scoped_lock lock(set_mutex_);
    if (is_set_.load(std::memory_order_relaxed)) fatal("an application hook was set twice");
    function_ = std::move(function);
    is_set_.store(true, std::memory_order_release);
  }

  bool is_set() const { return is_set_.load(std::memory_order_acquire); }

  // Runs the function on the caller's thread; nothing while the slot is unset.
  void run(Args... args) const {
    if (is_set() && function_) function_(std::forward<Args>(args)...);
  }

 private:
  std::mutex set_mutex_;
  std::atomic<bool> is_set_{false};
  std::function<void(Args...)> function_;  // written once, under set_mutex_, before is_set_
};

// The functions through which a record's commands reach work that start-up wires together.
struct AppHooks {
  // One pass of the reminder watcher, run after a command that may have ended the shown reminder.
  HookSlot<void()> check_due_reminders;
};

// The program's hooks, filled by the start-up routine.
AppHooks& app_hooks();

}  // namespace nuvra
