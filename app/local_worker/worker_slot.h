#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>

#include "app/local_worker/worker_connection.h"
#include "app/local_worker/worker_generation.h"
#include "core/local_model/chat_message.h"
#include "platform/clock.h"
#include "platform/process_launcher.h"

namespace nuvra {

// Why a request through the slot brought no text back.
struct WorkerFailure {
  enum class Kind {
    Unavailable,  // no worker could be started
    Failed,       // the worker answered an error, failed, or gave no answer in time
  };
  Kind kind = Kind::Failed;
  std::string message;  // empty for Unavailable
  // Set when the request failed because the worker process had exited.
  std::optional<ProcessExit> worker_exit;
};

using WorkerAnswer = std::expected<std::string, WorkerFailure>;

// How long one exchange may take before the worker is given up. Generous: a first request after a
// start also pays for loading the model.
struct WorkerTimeLimits {
  std::uint64_t request_ms = 60'000;  // clean-up, layout repair, transform
  std::uint64_t warm_up_ms = 10'000;  // once the worker has answered: a fresh one gets request_ms
  // After the worker's pipes failed or its output ended: how long to wait to see it exit.
  std::uint64_t exit_grace_ms = 1'000;
};

// The program's one connection to the local worker. The worker starts lazily with the first request
// (or through restart), requests reach it one at a time, and a worker that exited, stopped answering
// or lost its pipes is let go so that the next request starts a new one.
//
// Locks, in this order only: the request lock (held shared by every clean-up, repair and transform
// request from before it looks at the slot until its answer is back; the stops take it exclusively
// without waiting), the slot lock (held for the whole of one exchange; released while a worker
// starts, when other requests wait on the condition variable), then the WorkerGeneration lock.
class WorkerSlot {
 public:
  enum class State { Idle, Starting, Running };
  using Starter = std::function<std::optional<WorkerConnection>()>;

  WorkerSlot(Starter starter, Clock& clock, WorkerGeneration& generation, WorkerTimeLimits limits = {});
  ~WorkerSlot();
  WorkerSlot(const WorkerSlot&) = delete;
  WorkerSlot& operator=(const WorkerSlot&) = delete;

  // One request with the given purpose ("cleanup", "layout_repair", "transform"), starting the worker
  // when none runs.
  [[nodiscard]] WorkerAnswer request(std::span<const ChatMessage> messages, std::string_view purpose);

  // Starts the worker for clean-up mode generation `generation`: nothing when one runs; raises the
  // generation of a start under way; from idle only while `generation` is current. A start that a
  // later mode change has made stale is ended, unless a request waits for it.
  void restart(std::uint64_t generation);

  // One "warmup" request to a worker that already runs, so that it caches the clean-up prompt's
  // prefix; never starts one. False without sending when no worker runs or `dictation_active` says a
  // dictation is under way (asked with the slot locked); otherwise whether the worker answered. Logs
  // "[kovi:win] {label}: ..." either way.
  bool warm_up(std::span<const ChatMessage> messages, std::string_view label,
               const std::function<bool()>& dictation_active);

  // Ends a running worker when no request holds the request lock and `wanted` (given the current
  // clean-up mode generation, asked under the slot and generation locks) agrees. True when a worker
  // was ended. The callers' own conditions (clean-up not local, idle long enough) go into `wanted`.
  bool try_stop(const std::function<bool(std::uint64_t generation)>& wanted);

  State state() const;
  // Whether a start is under way and a request waits for it (so the start is kept even if stale).
  bool start_requested() const;

  // When the last transform request came back (clock milliseconds); the idle stop reads it.
  std::uint64_t last_transform_ms() const { return last_transform_ms_.load(); }
  void set_last_transform_ms(std::uint64_t ms) { last_transform_ms_.store(ms); }

 private:
  // One exchange with the running worker; the slot lock is held.
  [[nodiscard]] WorkerAnswer exchange(std::span<const ChatMessage> messages, std::string_view purpose,
                                      std::uint64_t limit_ms);
  void let_worker_go();

  Starter starter_;
  Clock& clock_;
  WorkerGeneration& generation_;
  const WorkerTimeLimits limits_;

  std::shared_mutex request_lock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Idle;
  // While Starting: the generation a restart ordered it for, and whether a request waits for it.
  std::optional<std::uint64_t> starting_generation_;
  bool starting_requested_ = false;
  std::optional<WorkerConnection> worker_;  // present exactly while Running
  std::atomic<std::uint64_t> last_transform_ms_{0};
};

}  // namespace nuvra
