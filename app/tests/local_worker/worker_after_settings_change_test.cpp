#include "app/local_worker/worker_after_settings_change.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <vector>

#include "app/tests/local_worker/fake_worker.h"

namespace nuvra {
namespace {

using test::FakeProcessLauncher;

const std::vector<ChatMessage> settings_change_request{{"user", "hello"}};

class WorkerAfterSettingsChange : public test::FakeWorkerTest {};

TEST_F(WorkerAfterSettingsChange, ActsOnlyWhileItsGenerationIsCurrent) {
  generation.advance();
  restart_worker_after_change(slot, 0);  // ordered by a change that a later one overtook
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
  EXPECT_TRUE(launcher.launches().empty());

  restart_worker_after_change(slot, 1);
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running);

  stop_worker_after_change(slot, 0);
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running);
  stop_worker_after_change(slot, 1);
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
  EXPECT_EQ(launcher.running_children(), 0u);

  stop_worker_after_change(slot, 1);  // nothing runs: nothing to do
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
  EXPECT_EQ(launcher.launches().size(), 1u);
}

// Switching clean-up to raw in the middle of a clean-up leaves the worker to the idle stop. The stop
// returns while the request still holds the worker: the request is released only after it.
TEST_F(WorkerAfterSettingsChange, StopNeverWaitsForARunningRequest) {
  restart_worker_after_change(slot, 0);
  std::latch answering(1), release(1);
  launcher.set_script([&](std::string_view) {
    answering.count_down();
    release.wait();
    return FakeProcessLauncher::Reply{test::answer_line("cleaned")};
  });
  auto answer =
      std::async(std::launch::async, [&] { return slot.request(settings_change_request, "cleanup"); });
  answering.wait();
  generation.advance();
  stop_worker_after_change(slot, 1);
  release.count_down();
  EXPECT_EQ(answer.get(), "cleaned");
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running);
  EXPECT_EQ(launcher.running_children(), 1u);
}

}  // namespace
}  // namespace nuvra
