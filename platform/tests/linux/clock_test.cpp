#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/linux/system_clock.h"

namespace nuvra {
namespace {

using test::FakeClock;

TEST(SystemClock, CountsFromItsCreationAndSleepsAtLeastTheTimeAsked) {
  SystemClock clock;
  const std::uint64_t before = clock.monotonic_ms();
  EXPECT_LT(before, 1000u);
  clock.sleep_ms(20);
  EXPECT_GE(clock.monotonic_ms(), before + 20);
}

TEST(SystemClock, GivesTheWallClockInUnixSeconds) {
  SystemClock clock;
  const auto now = static_cast<std::uint64_t>(std::time(nullptr));
  EXPECT_LE(now - 1, clock.unix_seconds());
  EXPECT_LE(clock.unix_seconds(), now + 1);
}

TEST(FakeClock, AdvancesBothTimesTogetherAndCountsWholeSeconds) {
  FakeClock clock(FakeClock::SleepMode::Advance, 500, 1'000);
  clock.advance_ms(499);
  EXPECT_EQ(clock.monotonic_ms(), 999u);
  EXPECT_EQ(clock.unix_seconds(), 1'000u);
  clock.advance_ms(1);
  EXPECT_EQ(clock.unix_seconds(), 1'000u);
  clock.advance_ms(500);
  EXPECT_EQ(clock.unix_seconds(), 1'001u);
  clock.set_unix_seconds(5);
  EXPECT_EQ(clock.unix_seconds(), 5u);
  EXPECT_EQ(clock.monotonic_ms(), 1'500u);
}

TEST(FakeClock, SleepInAdvanceModeMovesTimeAndReturns) {
  FakeClock clock;
  clock.sleep_ms(1'500);
  clock.sleep_ms(100);
  EXPECT_EQ(clock.monotonic_ms(), 1'600u);
  EXPECT_EQ(clock.sleeps(), (std::vector<std::uint64_t>{1'500, 100}));
}

TEST(FakeClock, SleepInBlockModeWaitsUntilTheClockReachesItsDeadline) {
  FakeClock clock(FakeClock::SleepMode::Block, 1'000);
  std::uint64_t woke_at = 0;
  std::thread sleeper([&] {
    clock.sleep_ms(1'500);
    woke_at = clock.monotonic_ms();
  });
  ASSERT_TRUE(clock.wait_for_sleepers(1));
  clock.advance_ms(1'499);
  // Still asleep: one millisecond short of the deadline.
  EXPECT_TRUE(clock.wait_for_sleepers(1, std::chrono::milliseconds(0)));
  clock.advance_ms(1);
  sleeper.join();
  EXPECT_EQ(woke_at, 2'500u);
  EXPECT_EQ(clock.sleeps(), (std::vector<std::uint64_t>{1'500}));
}

}  // namespace
}  // namespace nuvra
