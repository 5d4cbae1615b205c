// One program per data folder, with the data folder's real lock and the real channel to the copy that
// holds it; the waits run on a fake clock.
#include "app/program/instance_claim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>

#include "core/storage/file_names.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"
#include "platform/running_copy.h"

namespace nuvra {
namespace {

class InstanceClaimTest : public ::testing::Test {
 protected:
  // The claim of a later launch for the fixture's data folder; its lock goes to `claimed`. `before_try`
  // runs before each try of the lock.
  InstanceClaim claim(std::function<void()> before_try = {}) {
    return claim_instance({
        .take_lock =
            [this, before_try = std::move(before_try)] {
              if (before_try) before_try();
              return take_data_folder_lock(claimed, data_folder, clock);
            },
        .show_running_copy = [this] { return ask_running_copy_to_show_hub(data_folder); },
        .clock = clock,
    });
  }

  // The copy that runs: the folder's lock, and its answer to later launches.
  std::optional<InstanceLock> run_first_copy(bool answering) {
    auto lock = acquire_data_folder_lock(data_folder, clock, 0);
    if (!lock) return std::nullopt;
    if (answering) {
      auto listener = listen_for_later_copies(data_folder, [this] { ++hubs_shown; });
      if (!listener) return std::nullopt;
      listener_ = std::move(*listener);
    }
    return std::move(*lock);
  }

  std::uint64_t slept_ms() const {
    const auto sleeps = clock.sleeps();
    return std::accumulate(sleeps.begin(), sleeps.end(), std::uint64_t{0});
  }

  test::TemporaryFolder folder;
  std::filesystem::path data_folder = folder / "com.nuvra.nuvra";
  std::optional<InstanceLock> claimed;
  test::FakeClock clock;
  std::atomic<int> hubs_shown = 0;
  std::unique_ptr<RunningCopyListener> listener_;
};

TEST_F(InstanceClaimTest, TheFirstCopyHoldsTheLock) {
  const InstanceClaim first = claim();
  ASSERT_EQ(first.outcome, InstanceClaim::Outcome::Guarded);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(acquire_data_folder_lock(data_folder, clock, 0).error().kind, InstanceLockError::Kind::Busy);
}

TEST_F(InstanceClaimTest, ASecondLaunchShowsTheRunningCopysHubAndEnds) {
  const std::optional<InstanceLock> first = run_first_copy(true);
  ASSERT_TRUE(first);
  const InstanceClaim second = claim();
  EXPECT_EQ(second.outcome, InstanceClaim::Outcome::OtherCopyShown);
  EXPECT_FALSE(claimed);
  EXPECT_EQ(hubs_shown.load(), 1);
  EXPECT_EQ(slept_ms(), 0u) << "answered at once";
}

// A copy that is ending (a quit, or the restart that launched this one) no longer answers: the new
// copy waits for its lock, and gives up only when it is kept for the whole wait.
TEST_F(InstanceClaimTest, ACopyThatDoesNotAnswerIsWaitedFor) {
  std::optional<InstanceLock> first = run_first_copy(false);
  ASSERT_TRUE(first);
  const InstanceClaim kept = claim();
  EXPECT_EQ(kept.outcome, InstanceClaim::Outcome::OtherCopySilent);
  EXPECT_EQ(slept_ms(), instance_claim_wait_ms);

  const std::uint64_t ending_at_ms = clock.monotonic_ms() + 3'000;
  const InstanceClaim after_restart = claim([&] {
    if (clock.monotonic_ms() >= ending_at_ms) first.reset();  // the ending copy is gone
  });
  EXPECT_EQ(after_restart.outcome, InstanceClaim::Outcome::Guarded);
  EXPECT_TRUE(claimed);
  EXPECT_EQ(hubs_shown.load(), 0);
}

// A lock that cannot be had at all says nothing about another copy: the program starts without it and
// is told why.
TEST_F(InstanceClaimTest, ALockThatCannotBeTakenIsNoRunningCopy) {
  test::write_bytes(folder / "a file", "");
  data_folder = folder / "a file" / "com.nuvra.nuvra";
  const InstanceClaim unguarded = claim();
  EXPECT_EQ(unguarded.outcome, InstanceClaim::Outcome::Unguarded);
  EXPECT_FALSE(claimed);
  EXPECT_NE(unguarded.error.find("Not a directory"), std::string::npos) << unguarded.error;
  EXPECT_EQ(slept_ms(), 0u);
}

TEST_F(InstanceClaimTest, OnlyTheRunningCopysOwnUserCanReachItAndOnlyWhileItListens) {
  const std::optional<InstanceLock> first = run_first_copy(true);
  ASSERT_TRUE(first);
  const auto socket = std::filesystem::status(data_folder / instance_socket_file_name);
  EXPECT_EQ(socket.type(), std::filesystem::file_type::socket);
  EXPECT_EQ(socket.permissions() & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  EXPECT_TRUE(ask_running_copy_to_show_hub(data_folder));

  listener_.reset();
  EXPECT_FALSE(ask_running_copy_to_show_hub(data_folder));
  EXPECT_FALSE(std::filesystem::exists(data_folder / instance_socket_file_name));
  EXPECT_EQ(hubs_shown.load(), 1);
}

}  // namespace
}  // namespace nuvra
