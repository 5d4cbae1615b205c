/*
 * Keeps at most one worker connection and moves it between idle, starting and running. A request
 * or a restart that finds the slot idle marks it as starting, runs the starter with the slot
 * unlocked, then stores the result and wakes the waiters. Requests and warm-ups share one exchange
 * path, which holds the slot lock throughout and drops a worker that can no longer serve. Restarts
 * and stops also check the mode generation, so that an outdated order changes nothing.
 */
#include "app/local_worker/worker_slot.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

#include "app/diagnostics/engine_log.h"

namespace nuvra {

namespace {

std::string describe_exit(const ProcessExit& exit) {
  if (exit.exit_code) return fmt::format("exit code {}", *exit.exit_code);
  if (exit.signal) return fmt::format("signal {}", *exit.signal);
  return "status unknown";
}

[[nodiscard]] WorkerAnswer unavailable() {
  return std::unexpected(WorkerFailure{WorkerFailure::Kind::Unavailable, {}, {}});
}

}  // namespace

WorkerSlot::WorkerSlot(Starter starter, Clock& clock, WorkerGeneration& generation, WorkerTimeLimits limits)
    : starter_(std::move(starter)), clock_(clock), generation_(generation), limits_(limits) {}

WorkerSlot::~WorkerSlot() = default;

WorkerSlot::State WorkerSlot::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

bool WorkerSlot::start_requested() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Starting && starting_requested_;
}

// The caller holds mutex_. The connection and the state change together, which keeps worker_
// present exactly while Running.
void WorkerSlot::let_worker_go() {
  worker_.reset();  // ends the process
  state_ = State::Idle;
}

WorkerAnswer WorkerSlot::request(std::span<const ChatMessage> messages, std::string_view purpose) {
  // Shared, so requests do not shut each other out here; they queue on mutex_. Holding it from
  // before the state is read keeps try_stop from ending the worker between its start and the
  // exchange.
  std::shared_lock request_guard(request_lock_);
  std::unique_lock lock(mutex_);
  if (state_ == State::Idle) {
    state_ = State::Starting;
    starting_generation_.reset();
    starting_requested_ = true;
    // Starting already keeps other threads from running the starter, so the lock can be released,
    // and they can read the state or wait meanwhile.
    lock.unlock();
    auto started = starter_();
    lock.lock();
    worker_ = std::move(started);
    state_ = worker_ ? State::Running : State::Idle;
    starting_generation_.reset();
    starting_requested_ = false;
    changed_.notify_all();
    if (!worker_) return unavailable();
  } else if (state_ == State::Starting) {
    while (state_ == State::Starting) {
      // Set again after each wake-up: the start that ended cleared the flag, and another may have
      // begun before this thread got the lock back. That one must also know that a request waits.
      starting_requested_ = true;
      changed_.wait(lock);
    }
    // Waiters share the outcome of a failed start and do not try one of their own.
    if (state_ != State::Running) return unavailable();
  }
  return exchange(messages, purpose, limits_.request_ms);
}

WorkerAnswer WorkerSlot::exchange(std::span<const ChatMessage> messages, std::string_view purpose,
                                  std::uint64_t limit_ms) {
  auto reply = worker_request(*worker_, messages, purpose, clock_, limit_ms);
  if (reply) return std::move(*reply);
  const WorkerRequestError& error = reply.error();
  WorkerFailure failed{WorkerFailure::Kind::Failed, error.message, {}};
  // Nothing was sent, so the worker is unharmed and stays.
  if (error.kind == WorkerRequestError::Kind::TooLong) return std::unexpected(std::move(failed));
  if (error.kind == WorkerRequestError::Kind::TimedOut) {
    // A worker that hangs must not hold every later dictation: it is ended, and the caller keeps
    // its raw text.
    write_engine_log_line(
        fmt::format("local worker gave no {} answer within {} ms \u2014 worker stopped", purpose, limit_ms));
    let_worker_go();
    return std::unexpected(std::move(failed));
  }
  const bool stream_failed = error.kind == WorkerRequestError::Kind::Stream;
  // A broken pipe can be noticed before the exit is, hence the grace time for stream failures.
  // After an error answer the wait is 0, and a worker that still runs is kept.
  if (auto exit = worker_->process->exit_status(stream_failed ? limits_.exit_grace_ms : 0)) {
    write_engine_log_line(fmt::format("local worker exited ({}) \u2014 the next request starts a new one",
                                      describe_exit(*exit)));
    failed.worker_exit = exit;
    let_worker_go();
  } else if (stream_failed) {
    // Its output ended or a pipe broke, yet it still runs: it can never answer again.
    write_engine_log_line(
        fmt::format("local worker stopped answering ({}) \u2014 worker stopped", error.message));
    let_worker_go();
  }
  return std::unexpected(std::move(failed));
}

void WorkerSlot::restart(std::uint64_t generation) {
  std::unique_lock lock(mutex_);
  if (state_ == State::Running) return;
  if (state_ == State::Starting) {
    // The generation only rises: with 5 noted, a late order for 4 leaves 5. It is empty when a
    // request began the start.
    if (!starting_generation_ || *starting_generation_ < generation) starting_generation_ = generation;
    return;
  }
  // Checked before the costly start, and again after it, since the mode may change while the
  // starter runs.
  if (generation != generation_.current()) return;
  state_ = State::Starting;
  starting_generation_ = generation;
  starting_requested_ = false;
  lock.unlock();
  auto started = starter_();
  lock.lock();

  std::optional<WorkerConnection> stale;  // ended once the slot is unlocked
  if (!started) {
    state_ = State::Idle;
  } else if (starting_requested_ ||
             generation_.decide([&](std::uint64_t current) { return starting_generation_ == current; })) {
    worker_ = std::move(started);
    state_ = State::Running;
  } else {
    stale = std::move(started);
    state_ = State::Idle;
  }
  starting_generation_.reset();
  starting_requested_ = false;
  changed_.notify_all();
  lock.unlock();
}

bool WorkerSlot::warm_up(std::span<const ChatMessage> messages, std::string_view label,
                         const std::function<bool()>& dictation_active) {
  std::unique_lock lock(mutex_);
  // dictation_active runs with mutex_ held, so it must not call back into this slot, which would
  // lock the same mutex twice.
  if (state_ != State::Running || dictation_active()) return false;
  const std::uint64_t start = clock_.monotonic_ms();
  // The warm-up's own limit starts once the model is loaded: a worker that has not answered yet (one
  // started just now) gets the first request's allowance, which covers the load.
  const std::uint64_t limit_ms = worker_->has_answered ? limits_.warm_up_ms : limits_.request_ms;
  const auto answer = exchange(messages, "warmup", limit_ms);
  if (answer) {
    write_engine_log_line(
        fmt::format("{}: cleanup prefix warmed in {}ms", label, clock_.monotonic_ms() - start));
  } else {
    write_engine_log_line(
        fmt::format("{}: cleanup warm-up failed (harmless): {}", label, answer.error().message));
  }
  return answer.has_value();
}

bool WorkerSlot::try_stop(const std::function<bool(std::uint64_t generation)>& wanted) {
  std::unique_lock request_guard(request_lock_, std::try_to_lock);
  if (!request_guard.owns_lock()) return false;
  // Declared before the lock and after request_guard, so it is destroyed between them: the slot is
  // unlocked by then, while new requests are still held back.
  std::optional<WorkerConnection> ended;  // ended once the slot is unlocked
  std::lock_guard lock(mutex_);
  if (state_ != State::Running) return false;
  if (!generation_.decide([&](std::uint64_t current) { return wanted(current); })) return false;
  ended = std::move(worker_);
  // A moved-from optional still counts as holding a value; reset makes it empty.
  worker_.reset();
  state_ = State::Idle;
  return true;
}

}  // namespace nuvra
