/*
 * Checks how user_data_dir() chooses the folder for the program's data: from three environment
 * variables in order of preference, or else from a folder under TMPDIR that has to belong to the
 * user alone. The fixture unsets the three variables and points TMPDIR at a temporary folder, so
 * its tests start from the fallback and set only what they need. The fallback warns on standard
 * error, so that stream is captured around the calls that reach it. Behaviour tied to the first
 * call of a process, or to a broken standard error, runs in death tests, where a child process has
 * state of its own.
 */
#include "core/storage/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/tests/support/environment_guard.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::EnvironmentGuard;
using test::TemporaryFolder;
using test::write_bytes;
using ::testing::HasSubstr;

std::string fallback_warning(const std::filesystem::path& folder) {
  return "[kovi] WARNING: could not resolve the user data directory from the environment — falling back to " +
         folder.native() + ". Settings and downloaded models will not persist.\n";
}

// Uses lstat, so a link at the path would report its own bits and not those of its target. The 0
// returned on failure cannot equal the 0700 the tests expect, so a missing folder fails them.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

// The members are constructed before SetUp runs, so the temporary folder is made before TMPDIR is
// redirected to it.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.set("TMPDIR", temporary.path());
    environment.unset("LOCALAPPDATA");
    environment.unset("XDG_DATA_HOME");
    environment.unset("HOME");
  }
  EnvironmentGuard environment;
  TemporaryFolder temporary;
};

// Variables are set from the least to the most preferred and earlier ones stay set, so a rejected
// value shows as the previous answer: a relative XDG_DATA_HOME leaves the HOME path, and a
// LOCALAPPDATA holding the byte 0xff leaves the XDG one.
TEST_F(DataFolder, NamedByTheEnvironmentInOrderOfPreference) {
  environment.set("HOME", "/home/ana");
  EXPECT_EQ(user_data_dir(), "/home/ana/.local/share/com.nuvra.nuvra");
  environment.set("XDG_DATA_HOME", "relative/is/ignored");
  EXPECT_EQ(user_data_dir(), "/home/ana/.local/share/com.nuvra.nuvra");
  environment.set("XDG_DATA_HOME", "/xdg/data");
  EXPECT_EQ(user_data_dir(), "/xdg/data/com.nuvra.nuvra");
  environment.set("LOCALAPPDATA", "");
  EXPECT_EQ(user_data_dir(), "/xdg/data/com.nuvra.nuvra");
  environment.set("LOCALAPPDATA", "/bad\xff");
  EXPECT_EQ(user_data_dir(), "/xdg/data/com.nuvra.nuvra");

  environment.set("LOCALAPPDATA", temporary.path() / "local");
  EXPECT_EQ(user_data_dir(), temporary.path() / "local" / "com.nuvra.nuvra");
  EXPECT_FALSE(std::filesystem::exists(temporary.path() / "local")) << "resolving never creates the folder";
}

TEST_F(DataFolder, FallbackIsAnOwnerOnlyTemporaryFolderWithAWarningAtEachCall) {
  const auto expected = temporary.path() / "Nuvra";
  // The second call finds the folder already there and must accept it as the user's own, with the
  // same warning again.
  for (int call = 0; call < 2; ++call) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(user_data_dir(), expected);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), fallback_warning(expected));
  }
  EXPECT_EQ(mode_of(expected), 0700u);
}

TEST_F(DataFolder, FallbackTakesAwayOthersAccessToAnExistingFolderOfItsOwn) {
  std::filesystem::create_directory(temporary.path() / "Nuvra");
  ::chmod((temporary.path() / "Nuvra").c_str(), 0777);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(user_data_dir(), temporary.path() / "Nuvra");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(mode_of(temporary.path() / "Nuvra"), 0700u);
}

// Another user could have made the shared fallback folder to read or replace our files.
TEST_F(DataFolder, FallbackRefusesALinkOrAFolderOfAnotherUser) {
  TemporaryFolder elsewhere;
  std::filesystem::create_directory_symlink(elsewhere.path(), temporary.path() / "Nuvra");
  ::testing::internal::CaptureStderr();
  const auto first = user_data_dir();
  const std::string warnings = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(first, temporary.path() / "Nuvra");
  EXPECT_EQ(first.parent_path(), temporary.path());
  EXPECT_EQ(mode_of(first), 0700u);
  EXPECT_THAT(warnings, HasSubstr("is not a folder of this user's own"));
  EXPECT_THAT(warnings, HasSubstr(fallback_warning(first)));

  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  // This removes the link itself, not the folder it points to, and frees the name for a real
  // folder that can be given another owner.
  std::filesystem::remove(temporary.path() / "Nuvra");
  std::filesystem::create_directory(temporary.path() / "Nuvra");
  ASSERT_EQ(::chown((temporary.path() / "Nuvra").c_str(), 65534, 65534), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(user_data_dir(), first) << "the process keeps one private folder";
  ::testing::internal::GetCapturedStderr();
}

// Every store save asks for the data folder, so its warning must never turn into a failure, not even
// when standard error cannot be written (a full disk).
TEST(DataFolderDeathTest, FallbackAnswersEvenWhenItsWarningCannotBeWritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TemporaryFolder temporary;
  // The exit code names the outcome: 0 for the expected folder, 1 for another answer, 2 for an
  // exception, 4 if stderr could not be redirected. The stream is unbuffered so that the write to
  // /dev/full fails during the call itself.
  EXPECT_EXIT(
      {
        ::setenv("TMPDIR", temporary.path().c_str(), 1);
        ::unsetenv("LOCALAPPDATA");
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("HOME");
        if (std::freopen("/dev/full", "w", stderr) == nullptr) std::_Exit(4);
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        try {
          std::_Exit(user_data_dir() == temporary.path() / "Nuvra" ? 0 : 1);
        } catch (...) {
          std::_Exit(2);
        }
      },
      ::testing::ExitedWithCode(0), "");
}

// The migration runs at the first resolution through LOCALAPPDATA only, once per process.
TEST(DataFolderDeathTest, FirstResolutionMigratesTheEarlierFolderOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TemporaryFolder base;
  write_bytes(base / "Nuvra" / "settings.json", "{}");
  write_bytes(base / "Nuvra" / "canvas.json", "notes");
  // Both files count as items, hence the 2 in the text expected on the child's standard error.
  EXPECT_EXIT(
      {
        ::setenv("LOCALAPPDATA", base.path().c_str(), 1);
        const auto folder = user_data_dir();
        std::filesystem::remove(folder / "settings.json");
        user_data_dir();  // no second migration, though the marker is gone
        const bool once = std::filesystem::exists(folder / "canvas.json") &&
                          !std::filesystem::exists(folder / "settings.json");
        std::filesystem::remove_all(base.path());  // the child ends without destructors
        std::_Exit(once ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "migrated 2 item");
}

}  // namespace
}  // namespace nuvra
