// The Linux launcher against real children started from the system's shell.
#include "platform/linux/posix_process_launcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

class PosixProcessLauncherTest : public ::testing::Test {
 protected:
  std::unique_ptr<ChildProcess> shell(const std::string& script) {
    auto launched = launcher.launch({"/bin/sh", {"-c", script}, data / "child.log"});
    EXPECT_TRUE(launched.has_value()) << launched.error();
    EXPECT_FALSE(launched->error_log_failure.has_value());
    return std::move(launched->process);
  }
  // Everything the child writes until its output ends.
  static std::string all_output(ChildProcess& child) {
    std::string output;
    std::array<char, 256> buffer;
    for (;;) {
      const auto count = child.read_output(buffer, 10'000);
      if (!count || *count == 0) return output;
      output.append(buffer.data(), *count);
    }
  }

  test::TemporaryFolder data;
  PosixProcessLauncher launcher;
};

TEST_F(PosixProcessLauncherTest, PipesALineThroughAndEndsTheChild) {
  // The log line is written before the answer, so it is there once the answer arrives.
  auto child = shell("echo \"$0 $1\" >&2; read line; echo \"got $line\"; exec cat");
  EXPECT_EQ(child->write_input("one two\n", 1'000), 8u);
  std::array<char, 64> buffer;
  const auto count = child->read_output(buffer, 10'000);
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(std::string(buffer.data(), *count), "got one two\n");
  EXPECT_EQ(child->exit_status(0), std::nullopt) << "looking leaves it running";
  child->terminate();
  EXPECT_EQ(child->exit_status(0), (ProcessExit{std::nullopt, SIGKILL}));
  EXPECT_EQ(test::read_bytes(data / "child.log"), "/bin/sh \n");
  struct stat status {};
  ASSERT_EQ(::stat((data / "child.log").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(PosixProcessLauncherTest, ReportsHowTheChildEnded) {
  auto exited = shell("echo bye; exit 3");
  EXPECT_EQ(all_output(*exited), "bye\n");
  EXPECT_EQ(exited->exit_status(10'000), (ProcessExit{3, std::nullopt}));

  auto killed = shell("kill -SEGV $$");
  EXPECT_EQ(all_output(*killed), "");
  EXPECT_EQ(killed->exit_status(10'000), (ProcessExit{std::nullopt, SIGSEGV}));
}

TEST_F(PosixProcessLauncherTest, WritingToAChildThatHasExitedFailsWithoutASignal) {
  auto child = shell("exit 0");
  ASSERT_TRUE(child->exit_status(10'000).has_value());
  const auto written = child->write_input("too late\n", 1'000);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().kind, PipeError::Kind::Failed);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no SIGPIPE is left for later";
}

TEST_F(PosixProcessLauncherTest, WaitsNoLongerThanAllowedForAChildThatNeitherReadsNorWrites) {
  auto child = shell("exec sleep 100");
  std::array<char, 16> buffer;
  const auto read = child->read_output(buffer, 50);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().kind, PipeError::Kind::TimedOut);

  const std::string block(64 * 1024, 'x');
  std::expected<std::size_t, PipeError> written;
  for (int round = 0; round < 64 && (written = child->write_input(block, 50)); ++round) {
  }
  ASSERT_FALSE(written.has_value()) << "the pipe never filled";
  EXPECT_EQ(written.error().kind, PipeError::Kind::TimedOut);
  child.reset();  // ends and collects it without waiting for the sleep
}

TEST_F(PosixProcessLauncherTest, AChildInheritsNoneOfTheLaunchersDescriptors) {
  // What this test process was given open by whoever started it may pass on; what the launcher opens
  // (pipes, logs) must not, or a worker's input would stay open in a sibling.
  std::set<std::string> inherited;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    inherited.insert(entry.path().filename());
  auto first = shell("exec cat");  // its pipes and log stay open in this process
  auto second = shell("cd /proc/$$/fd && echo *");
  std::istringstream listed(all_output(*second));
  std::set<std::string> own;
  for (std::string fd; listed >> fd;) own.insert(fd);
  EXPECT_TRUE(own.contains("0") && own.contains("1") && own.contains("2"));
  for (const std::string& fd : own) {
    if (fd != "0" && fd != "1" && fd != "2") {
      EXPECT_TRUE(inherited.contains(fd)) << "descriptor " << fd;
    }
  }
}

TEST_F(PosixProcessLauncherTest, AChildGetsOurEnvironmentWithTheLaunchsAdditions) {
  ASSERT_NE(std::getenv("PATH"), nullptr);
  const std::string script = "echo \"$NUVRA_LAUNCH_ADDED|$HOME|${PATH:+path kept}\"";
  auto launched = launcher.launch(
      {"/bin/sh", {"-c", script}, data / "child.log", {"NUVRA_LAUNCH_ADDED=yes", "HOME=/elsewhere"}});
  ASSERT_TRUE(launched.has_value()) << launched.error();
  EXPECT_EQ(all_output(*launched->process), "yes|/elsewhere|path kept\n");
}

TEST_F(PosixProcessLauncherTest, AProgramThatCannotRunStartsNothing) {
  const auto launched = launcher.launch({data / "missing", {}, data / "child.log"});
  ASSERT_FALSE(launched.has_value());
  EXPECT_EQ(launched.error(), "No such file or directory");
}

TEST(OwnExecutablePath, IsTheRunningProgramsFile) {
  EXPECT_EQ(own_executable_path().filename(), "nuvra-platform-process-tests");
  EXPECT_TRUE(std::filesystem::is_regular_file(own_executable_path()));
}

}  // namespace
}  // namespace nuvra
