/*
 * Runs run_periodic_loop against a fake clock that records the sleeps asked of it, to pin down the
 * order of sleeping, calling the pass and stopping.
 */
#include "platform/periodic_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stop_token>
#include <vector>

#include "platform/fake/fake_clock.h"

namespace nuvra {
namespace {

using test::FakeClock;

TEST(PeriodicLoop, SleepsFirstThenPassesTheTimeAfterEachPeriod) {
  FakeClock clock(FakeClock::SleepMode::Advance, 40);
  std::stop_source stop;
  std::vector<std::uint64_t> passes;
  run_periodic_loop(
      clock, 100,
      [&](std::uint64_t now_ms) {
        passes.push_back(now_ms);
        // Stopping from inside the third pass must end the loop before it sleeps again, or
        // clock.sleeps() would hold a fourth 100.
        if (passes.size() == 3) stop.request_stop();
      },
      stop.get_token());
  EXPECT_EQ(passes, (std::vector<std::uint64_t>{140, 240, 340}));
  EXPECT_EQ(clock.sleeps(), (std::vector<std::uint64_t>{100, 100, 100}));
}

TEST(PeriodicLoop, StoppedBeforeItStartsRunsNoPass) {
  FakeClock clock;
  std::stop_source stop;
  stop.request_stop();
  int passes = 0;
  run_periodic_loop(
      clock, 100, [&](std::uint64_t) { ++passes; }, stop.get_token());
  EXPECT_EQ(passes, 0);
  EXPECT_TRUE(clock.sleeps().empty());
}

}  // namespace
}  // namespace nuvra
