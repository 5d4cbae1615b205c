#include "core/runtime/thread_spawn.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/runtime/panic_hook.h"

namespace nuvra {
namespace {

// Collects the panics of the test's threads; the default hook is back after each test.
class ThreadSpawn : public ::testing::Test {
 protected:
  void SetUp() override {
    set_panic_hook([this](const PanicInfo& info) {
      std::lock_guard lock(mutex_);
      panics_.push_back(info);
    });
  }
  void TearDown() override { set_panic_hook({}); }

  std::vector<PanicInfo> panics() {
    std::lock_guard lock(mutex_);
    return panics_;
  }

 private:
  std::mutex mutex_;
  std::vector<PanicInfo> panics_;
};

TEST_F(ThreadSpawn, RunsTheBodyWithWhatItOwns) {
  auto value = std::make_unique<int>(41);
  int seen = 0;
  std::thread thread = spawn_thread("owner", [&seen, value = std::move(value)] { seen = *value + 1; });
  thread.join();
  EXPECT_EQ(seen, 42);
  EXPECT_TRUE(panics().empty());
}

TEST_F(ThreadSpawn, AnEscapingExceptionEndsOnlyItsThreadAfterTheHookRan) {
  bool after_throw = false;
  std::thread failing = spawn_thread("final-pass", [&] {
    throw std::runtime_error("no samples");
    after_throw = true;
  });
  failing.join();
  std::thread foreign = spawn_thread("tick", [] { throw 7; });
  foreign.join();

  EXPECT_FALSE(after_throw);
  const auto seen = panics();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].thread_name, "final-pass");
  EXPECT_EQ(seen[0].message, std::optional<std::string>("no samples"));
  EXPECT_EQ(seen[1].thread_name, "tick");
  EXPECT_EQ(seen[1].message, std::nullopt);
  // The process, and this thread, go on: a new thread still starts and runs.
  bool ran = false;
  spawn_thread("next", [&] { ran = true; }).join();
  EXPECT_TRUE(ran);
}

TEST_F(ThreadSpawn, DetachedThreadPanicsThroughTheSameHook) {
  // Shared with the hook: the detached thread may still be inside it when the test has ended.
  auto reported = std::make_shared<std::promise<PanicInfo>>();
  set_panic_hook([reported](const PanicInfo& info) { reported->set_value(info); });
  spawn_detached_thread("reset", [] { throw std::logic_error("late"); });
  const PanicInfo info = reported->get_future().get();
  EXPECT_EQ(info.thread_name, "reset");
  EXPECT_EQ(info.message, std::optional<std::string>("late"));
}

TEST_F(ThreadSpawn, AHookThatThrowsDoesNotTakeTheProcessDown) {
  set_panic_hook([](const PanicInfo&) { throw std::runtime_error("hook failed"); });
  spawn_thread("loud", [] { throw std::runtime_error("first"); }).join();
  SUCCEED();
}

TEST(DefaultPanicHook, WritesOneKoviPanicLine) {
  ::testing::internal::CaptureStderr();
  ThreadBody text_body = [] { throw std::runtime_error("bad \"state\""); };
  run_thread_body("mic-open", text_body);
  ThreadBody other_body = [] { throw 3; };
  run_thread_body("poll", other_body);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[kovi] panic: thread 'mic-open' panicked: bad \"state\"\n"
            "[kovi] panic: thread 'poll' panicked with a value that is not text\n");
}

// No thread can start once the process may own no further task: the user's task limit is 0. Root is
// exempt from that limit, so a test run as root first gives the child process up to an ordinary user.
void spawn_without_any_task_left() {
  if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(2);
  const rlimit none{0, 0};
  if (setrlimit(RLIMIT_NPROC, &none) != 0) std::_Exit(3);
  spawn_thread("starved", [] {}).join();
  std::_Exit(0);
}

TEST(ThreadSpawnDeathTest, AThreadThatCannotStartEndsTheProcess) {
  EXPECT_EXIT(spawn_without_any_task_left(), ::testing::ExitedWithCode(EXIT_FAILURE),
              "\\[kovi\\] fatal: failed to spawn thread: Resource temporarily unavailable");
}

// Standard error on a full disk: the fatal line cannot be written, and the process still ends.
void spawn_without_any_task_left_or_log() {
  if (std::freopen("/dev/full", "w", stderr) == nullptr) std::_Exit(4);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  spawn_without_any_task_left();
}

TEST(ThreadSpawnDeathTest, AThreadThatCannotStartEndsTheProcessEvenWithoutALog) {
  EXPECT_EXIT(spawn_without_any_task_left_or_log(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

}  // namespace
}  // namespace nuvra
