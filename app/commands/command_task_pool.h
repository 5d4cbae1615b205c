#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "core/runtime/thread_spawn.h"

namespace nuvra {

// The blocking pool the task commands run on: their bodies wait on a file dialog, a network request
// or long file work, so they never run on the main thread. The threads start with the first task.
// A task that throws is a panic of its own (run_thread_body); the pool's thread goes on.
class CommandTaskPool {
 public:
  // Enough threads for every dialog, cloud request and export a person can have under way at once;
  // a further task waits for one of them to end.
  static constexpr std::size_t default_threads = 16;

  explicit CommandTaskPool(std::size_t threads = default_threads);
  // Waits until every task posted has ended.
  ~CommandTaskPool();
  CommandTaskPool(const CommandTaskPool&) = delete;
  CommandTaskPool& operator=(const CommandTaskPool&) = delete;

  // Runs the task on one of the pool's threads, in the order posted as threads come free; never
  // waits for it.
  void post(ThreadBody task);

 private:
  struct Pool;
  const std::size_t threads_;
  std::once_flag started_;
  std::unique_ptr<Pool> pool_;
};

// The program's pool, created on first use and never destroyed: tasks still running when the process
// ends are not waited for.
CommandTaskPool& command_task_pool();

}  // namespace nuvra
