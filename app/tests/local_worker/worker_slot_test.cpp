/*
 * Checks the life of the worker that a WorkerSlot holds: started by a request or a restart, kept
 * while it answers, dropped when it stalls or dies, and stopped on demand only while no request
 * runs. The slot shares a generation counter with the test, and advancing it makes an earlier
 * settings change stale. Time limits run on the fixture's clock, which the tests read to see how
 * long a call waited. Tests of two threads build a slot of their own whose start blocks on a
 * latch, which fixes the order of events.
 */
#include "app/local_worker/worker_slot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <latch>
#include <thread>
#include <vector>

#include "app/tests/local_worker/fake_worker.h"

namespace nuvra {
namespace {

using test::answer_line;
using test::FakeProcessLauncher;
using test::request_purpose;

const std::vector<ChatMessage> hello{{"user", "hello"}};

class WorkerSlotTest : public test::FakeWorkerTest {
 protected:
  std::vector<std::string> purposes() const {
    std::vector<std::string> seen;
    for (const auto& line : launcher.received_lines()) seen.push_back(request_purpose(line));
    return seen;
  }
};

TEST_F(WorkerSlotTest, StartsTheWorkerAtTheFirstRequestAndKeepsIt) {
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
  EXPECT_TRUE(launcher.launches().empty());

  EXPECT_EQ(slot.request(hello, "cleanup"), "ok");
  EXPECT_EQ(slot.request(hello, "transform"), "ok");
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running);
  const auto launches = launcher.launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].executable, folder / "nuvra-llm-worker");
  EXPECT_EQ(launches[0].arguments, std::vector<std::string>{model_path().string()});
  EXPECT_EQ(launches[0].error_log, folder / "llm-worker.log");
  // Both purposes arrive in order over the single launch counted above: the second request reused
  // the worker.
  EXPECT_EQ(purposes(), (std::vector<std::string>{"cleanup", "transform"}));
}

TEST_F(WorkerSlotTest, AnswersUnavailableWhileNothingCanStartAndTriesAgainNextTime) {
  struct Case {
    const char* what;
    std::function<void()> break_it;
    std::function<void()> mend_it;
    // Launches attempted while broken. A refused launch counts as one; a missing file ends the
    // start before the launcher is called.
    std::size_t launches;
  };
  const Case cases[] = {
      {"no worker program", [&] { std::filesystem::remove(folder / "nuvra-llm-worker"); },
       [&] { test::write_bytes(folder / "nuvra-llm-worker", ""); }, 0},
      {"no model file", [&] { std::filesystem::remove(model_path()); },
       [&] { test::write_bytes(model_path(), ""); }, 0},
      {"launch refused", [&] { launcher.fail_launches("Permission denied"); },
       [&] { launcher.fail_launches(std::nullopt); }, 1},
  };
  for (const auto& [what, break_it, mend_it, launches] : cases) {
    SCOPED_TRACE(what);
    // The launcher's record grows over all the cases, so each case counts from here.
    const std::size_t before = launcher.launches().size();
    break_it();
    const auto answer = slot.request(hello, "cleanup");
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, WorkerFailure::Kind::Unavailable);
    EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
    EXPECT_EQ(launcher.launches().size() - before, launches);
    mend_it();
    // The next request succeeds at once: a failed start leaves nothing behind that would block or
    // delay another.
    EXPECT_EQ(slot.request(hello, "cleanup"), "ok");
    // A worker left running would serve the next case's request, and breaking the start would go
    // unnoticed.
    ASSERT_TRUE(slot.try_stop([](std::uint64_t) { return true; }));
  }
}

TEST_F(WorkerSlotTest, StopsAWorkerThatGivesNoAnswerInTimeAndStartsAFreshOne) {
  launcher.set_script([](std::string_view) { return FakeProcessLauncher::Stall{}; });
  const auto answer = slot.request(hello, "cleanup");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, WorkerFailure::Kind::Failed);
  EXPECT_EQ(answer.error().message, "local worker gave no answer within 60000 ms");
  // No exit is reported, because the worker did not end by itself: the slot stopped it.
  EXPECT_FALSE(answer.error().worker_exit.has_value());
  // The clock began at 0, so this is the whole time limit and no more.
  EXPECT_EQ(clock.monotonic_ms(), 60'000u);
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
  EXPECT_EQ(launcher.terminated_children(), 1u);

  launcher.set_script([](std::string_view) { return FakeProcessLauncher::Reply{answer_line("again")}; });
  EXPECT_EQ(slot.request(hello, "cleanup"), "again");
  EXPECT_EQ(launcher.launches().size(), 2u);
}

TEST_F(WorkerSlotTest, ReplacesAWorkerThatHasExited) {
  // Exiting while it answers, and dying between two requests.
  launcher.set_script([](std::string_view) { return FakeProcessLauncher::Exit{3}; });
  auto answer = slot.request(hello, "transform");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().message, "local worker closed");
  // An exit carries either a status or a signal: status 3 here, SIGSEGV for the killed worker
  // below.
  EXPECT_EQ(answer.error().worker_exit, (ProcessExit{3, std::nullopt}));
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);

  launcher.set_script([](std::string_view) { return FakeProcessLauncher::Reply{answer_line("ok")}; });
  EXPECT_EQ(slot.request(hello, "transform"), "ok");
  // Children count from 0, so 1 is the second launch, the one that has just answered.
  launcher.kill_child(1, SIGSEGV);
  // The death shows only now. This request fails rather than being sent again to a new worker; the
  // one after it makes the third launch.
  answer = slot.request(hello, "transform");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().worker_exit, (ProcessExit{std::nullopt, SIGSEGV}));
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);

  EXPECT_EQ(slot.request(hello, "transform"), "ok");
  EXPECT_EQ(launcher.launches().size(), 3u);
}

// An error line is still an answer: the worker read the request and can read the next, so it is
// not replaced.
TEST_F(WorkerSlotTest, KeepsAWorkerThatAnswersAnError) {
  launcher.set_script([](std::string_view) {
    return FakeProcessLauncher::Reply{"{\"text\":\"\",\"error\":\"decode failed\"}\n"};
  });
  const auto answer = slot.request(hello, "cleanup");
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().message, "local llm: decode failed");
  EXPECT_FALSE(answer.error().worker_exit.has_value());
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running);
  EXPECT_FALSE(slot.request(hello, "cleanup").has_value());
  EXPECT_EQ(launcher.launches().size(), 1u);
}

TEST_F(WorkerSlotTest, RestartStartsOnlyForTheCurrentGeneration) {
  // The generation is still 0, so 1 matches no change that was made.
  slot.restart(1);  // a change that is not the current one
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
  EXPECT_TRUE(launcher.launches().empty());

  slot.restart(generation.current());
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running);
  slot.restart(generation.current());  // already running: nothing
  EXPECT_EQ(slot.request(hello, "cleanup"), "ok");
  EXPECT_EQ(launcher.launches().size(), 1u);
}

TEST_F(WorkerSlotTest, RestartEndsAStartThatAChangeMadeStale) {
  WorkerSlot changing_slot(
      [&] {
        // Moves the generation from 0 to 1 after restart(0) has passed its first check, so the
        // restart has to check once more when the start is done.
        generation.advance();  // the user switches clean-up again while the worker starts
        return start_local_worker(launcher, plan());
      },
      clock, generation);
  changing_slot.restart(0);
  EXPECT_EQ(changing_slot.state(), WorkerSlot::State::Idle);
  EXPECT_EQ(launcher.launches().size(), 1u);
  // The worker did start, and the restart itself then ended it.
  EXPECT_EQ(launcher.terminated_children(), 1u);
}

TEST_F(WorkerSlotTest, ARequestWaitingForARestartKeepsItsWorkerEvenWhenStale) {
  std::latch started(1), release(1);
  WorkerSlot slow_slot(
      [&] {
        // The latch counts one start only, and counting it below zero is undefined, so the slot
        // must not call this function twice.
        started.count_down();
        release.wait();
        // Makes the restart stale, as in the test before. There the worker was ended; here the
        // waiting request has a claim on it.
        generation.advance();
        return start_local_worker(launcher, plan());
      },
      clock, generation);
  std::thread restarting([&] { slow_slot.restart(0); });
  started.wait();
  // Read while the start is blocked, so the state must be available without waiting for the start
  // to end.
  EXPECT_EQ(slow_slot.state(), WorkerSlot::State::Starting);
  EXPECT_FALSE(slow_slot.start_requested());
  auto answer = std::async(std::launch::async, [&] { return slow_slot.request(hello, "cleanup"); });
  // The start may finish only once the request has found it under way and waits for it.
  while (!slow_slot.start_requested()) std::this_thread::yield();
  release.count_down();
  restarting.join();
  EXPECT_EQ(answer.get(), "ok");
  EXPECT_EQ(slow_slot.state(), WorkerSlot::State::Running);
  // The request used the worker that the restart brought up and did not launch one of its own.
  EXPECT_EQ(launcher.launches().size(), 1u);
}

TEST_F(WorkerSlotTest, WarmsUpOnlyARunningWorkerOutsideDictations) {
  const auto idle = [] { return false; };
  EXPECT_FALSE(slot.warm_up(hello, "startup", idle));
  EXPECT_TRUE(launcher.launches().empty()) << "a warm-up never starts a worker";

  slot.restart(generation.current());
  // The worker runs, but the function reports a dictation, so nothing is sent.
  EXPECT_FALSE(slot.warm_up(hello, "startup", [] { return true; }));
  EXPECT_TRUE(launcher.received_lines().empty());
  EXPECT_TRUE(slot.warm_up(hello, "startup", idle));
  // The worker sees the purpose "warmup"; "startup" is the caller's reason and does not reach it
  // as a purpose.
  EXPECT_EQ(purposes(), std::vector<std::string>{"warmup"});

  launcher.set_script([](std::string_view) { return FakeProcessLauncher::Stall{}; });
  const std::uint64_t before = clock.monotonic_ms();
  EXPECT_FALSE(slot.warm_up(hello, "idle re-warm", idle));
  // A warm-up gives up after 10 s, where a request waits 60 s, and the silent worker is dropped in
  // the same way.
  EXPECT_EQ(clock.monotonic_ms() - before, 10'000u);
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
}

TEST_F(WorkerSlotTest, AWarmUpRightAfterAStartWaitsForTheModelToLoad) {
  const auto idle = [] { return false; };
  // This worker needs 15 s to load its model before it reads its first line.
  launcher.set_script([](std::string_view line) {
    // 15 s is more than a warm-up's own 10 s, so this passes only if the first warm-up after a
    // start is allowed extra time.
    return FakeProcessLauncher::DelayedReply{15'000, answer_line(request_purpose(line))};
  });
  slot.restart(generation.current());
  const std::uint64_t before = clock.monotonic_ms();
  EXPECT_TRUE(slot.warm_up(hello, "startup", idle)) << "the load does not count against the warm-up";
  EXPECT_EQ(clock.monotonic_ms() - before, 15'000u);

  // Once loaded, a warm-up gets its own 10 s and no more.
  launcher.set_script([](std::string_view) {
    // One millisecond over the limit, on a worker that has already answered once.
    return FakeProcessLauncher::DelayedReply{10'001, "{\"text\":\"late\"}\n"};
  });
  EXPECT_FALSE(slot.warm_up(hello, "idle re-warm", idle));
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
}

TEST_F(WorkerSlotTest, StopsOnlyWhenNoRequestRunsAndTheCallerStillWantsIt) {
  // The result tells whether a worker was stopped, so an idle slot gives false even though the
  // caller agrees.
  EXPECT_FALSE(slot.try_stop([](std::uint64_t) { return true; })) << "nothing runs";
  slot.restart(generation.current());
  generation.advance();
  std::uint64_t seen = 0;
  // The function receives the current generation, 1 after the single advance, and its false leaves
  // the worker running.
  EXPECT_FALSE(slot.try_stop([&](std::uint64_t current) {
    seen = current;
    return false;
  }));
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running);

  // While a request holds the request lock (here: waiting for its worker to start), no stop.
  std::latch started(1), release(1);
  WorkerSlot busy_slot(
      [&] {
        started.count_down();
        release.wait();
        return start_local_worker(launcher, plan());
      },
      clock, generation);
  auto answer = std::async(std::launch::async, [&] { return busy_slot.request(hello, "transform"); });
  started.wait();
  // Must return at once: the start is released only on the next line, so a stop that waited for
  // the request would hang here.
  EXPECT_FALSE(busy_slot.try_stop([](std::uint64_t) { return true; }));
  release.count_down();
  EXPECT_EQ(answer.get(), "ok");
  EXPECT_TRUE(busy_slot.try_stop([](std::uint64_t) { return true; }));
  EXPECT_EQ(busy_slot.state(), WorkerSlot::State::Idle);

  // The fixture's own worker has been running since the refused stop; with it gone, no child of
  // either slot is left.
  EXPECT_TRUE(slot.try_stop([](std::uint64_t) { return true; }));
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
  EXPECT_EQ(launcher.running_children(), 0u);
}

}  // namespace
}  // namespace nuvra
