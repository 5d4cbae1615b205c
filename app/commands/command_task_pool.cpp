/*
 * Starts an asio thread pool with the first posted task and hands it each task wrapped in
 * run_thread_body; destruction joins the pool if one was ever started.
 */
#include "app/commands/command_task_pool.h"

#include <fmt/format.h>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <system_error>
#include <utility>

#include "core/runtime/fatal.h"

namespace nuvra {

struct CommandTaskPool::Pool {
  explicit Pool(std::size_t threads) : threads(threads) {}
  asio::thread_pool threads;
};

CommandTaskPool::CommandTaskPool(std::size_t threads) : threads_(threads) {}

CommandTaskPool::~CommandTaskPool() {
  // Without a stop first, join waits for the work still queued as well.
  if (pool_) pool_->threads.join();
}

void CommandTaskPool::post(ThreadBody task) {
  // Several threads may post first at once: call_once lets one build the pool while the others
  // wait, so pool_ is set before asio::post uses it.
  std::call_once(started_, [this] {
    try {
      pool_ = std::make_unique<Pool>(threads_);
    } catch (const std::system_error& error) {
      fatal(fmt::format("failed to spawn thread: {}", error.what()));
    }
  });
  asio::post(pool_->threads,
             [task = std::move(task)]() mutable { run_thread_body("ui-command-task", task); });
}

CommandTaskPool& command_task_pool() {
  static CommandTaskPool* const pool = new CommandTaskPool();
  return *pool;
}

}  // namespace nuvra
