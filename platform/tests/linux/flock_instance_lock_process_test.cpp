// The instance lock between open files of one process, across a child process, and across a program
// started while the lock is held (as a restart starts the new copy).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/tests/support/temporary_folder.h"
#include "core/tests/support/test_programs.h"
#include "platform/fake/fake_clock.h"
#include "platform/instance_lock.h"

namespace nuvra {
namespace {

using test::FakeClock;

class InstanceLockTest : public ::testing::Test {
 protected:
  test::TemporaryFolder data;
  const std::filesystem::path lock_file = data / "instance.lock";
  FakeClock clock;  // sleeping advances it at once
};

TEST_F(InstanceLockTest, ASecondCopyWaitsForTheFirstAndTakesTheLockOnceItIsGone) {
  std::optional<InstanceLock> first;
  {
    auto acquired = acquire_instance_lock(lock_file, clock, 3'000);
    ASSERT_TRUE(acquired.has_value()) << acquired.error().text;
    first.emplace(std::move(*acquired));
  }
  struct stat status {};
  ASSERT_EQ(::stat(lock_file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  const auto busy = acquire_instance_lock(lock_file, clock, 250);
  ASSERT_FALSE(busy.has_value());
  EXPECT_EQ(busy.error().kind, InstanceLockError::Kind::Busy) << busy.error().text;
  EXPECT_EQ(clock.sleeps(), (std::vector<std::uint64_t>{100, 100, 50}))
      << "tries every 100 ms for the whole wait";

  const auto no_wait = acquire_instance_lock(lock_file, clock, 0);
  ASSERT_FALSE(no_wait.has_value());
  EXPECT_EQ(no_wait.error().kind, InstanceLockError::Kind::Busy);

  // Moving the lock keeps it held; destroying its last owner lets go.
  std::optional<InstanceLock> moved(std::move(*first));
  first.reset();
  EXPECT_FALSE(acquire_instance_lock(lock_file, clock, 0).has_value());
  moved.reset();
  const auto second = acquire_instance_lock(lock_file, clock, 0);
  EXPECT_TRUE(second.has_value()) << second.error().text;
}

TEST_F(InstanceLockTest, FailsWithATextWhereNoLockFileCanBeOpened) {
  std::filesystem::create_symlink(data / "elsewhere", lock_file);
  for (const std::filesystem::path& path : {data / "missing-folder" / "instance.lock", lock_file}) {
    const auto acquired = acquire_instance_lock(path, clock, 1'000);
    ASSERT_FALSE(acquired.has_value()) << path;
    EXPECT_EQ(acquired.error().kind, InstanceLockError::Kind::Failed);
    EXPECT_NE(acquired.error().text.find(path.native()), std::string::npos) << acquired.error().text;
  }
  EXPECT_TRUE(clock.sleeps().empty());
  EXPECT_FALSE(std::filesystem::exists(data / "elsewhere")) << "never created through the link";
}

TEST_F(InstanceLockTest, ALockHeldByAnotherProcessIsReleasedWhenItEnds) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only async-signal-safe calls between fork and _exit.
    ::close(pipe_fds[0]);
    const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const char locked = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
    (void)::write(pipe_fds[1], &locked, 1);
    ::pause();  // until the test ends it
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  char locked = 0;
  ASSERT_EQ(::read(pipe_fds[0], &locked, 1), 1);
  ::close(pipe_fds[0]);
  ASSERT_EQ(locked, 'y');

  const auto busy = acquire_instance_lock(lock_file, clock, 300);
  ASSERT_FALSE(busy.has_value());
  EXPECT_EQ(busy.error().kind, InstanceLockError::Kind::Busy);

  ASSERT_EQ(::kill(child, SIGKILL), 0);
  EXPECT_EQ(test::wait_for_program(child), -1);
  const auto acquired = acquire_instance_lock(lock_file, clock, 0);
  EXPECT_TRUE(acquired.has_value()) << acquired.error().text;
}

TEST_F(InstanceLockTest, AProgramStartedWhileTheLockIsHeldDoesNotInheritIt) {
  auto held = acquire_instance_lock(lock_file, clock, 0);
  ASSERT_TRUE(held.has_value()) << held.error().text;
  const pid_t sleeper = test::start_program({"sleep", "30"});
  ASSERT_GT(sleeper, 0);

  // The copy that started it ends; the new one must get the lock while the child still runs.
  { [[maybe_unused]] const InstanceLock ending = std::move(*held); }
  const auto acquired = acquire_instance_lock(lock_file, clock, 0);
  EXPECT_TRUE(acquired.has_value()) << acquired.error().text;

  ::kill(sleeper, SIGKILL);
  (void)test::wait_for_program(sleeper);
}

}  // namespace
}  // namespace nuvra
