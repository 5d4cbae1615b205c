#include "app/commands/command_task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace nuvra {
namespace {

// A task waiting on the user or the network does not hold up the next one.
TEST(CommandTaskPool, TasksRunAtTheSameTime) {
  CommandTaskPool pool(2);
  std::promise<void> second_started;
  std::promise<bool> first_saw_second;
  pool.post([&, started = second_started.get_future()]() mutable {
    first_saw_second.set_value(started.wait_for(std::chrono::seconds(10)) == std::future_status::ready);
  });
  pool.post([&] { second_started.set_value(); });
  EXPECT_TRUE(first_saw_second.get_future().get());
}

TEST(CommandTaskPool, EndingThePoolWaitsForEveryTaskPosted) {
  std::atomic<int> ended{0};
  {
    CommandTaskPool pool(2);
    for (int i = 0; i < 12; ++i) {
      pool.post([&ended] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++ended;
      });
    }
  }
  EXPECT_EQ(ended.load(), 12);
}

}  // namespace
}  // namespace nuvra
