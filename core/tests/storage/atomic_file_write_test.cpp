#include "core/storage/atomic_file_write.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/tests/storage/failing_file_operations.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::FailingFileOperations;
using test::read_bytes;
using test::TemporaryFolder;
using test::write_bytes;
using Step = FailingFileOperations::Step;

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

TEST(AtomicTemporaryFileName, NamesTheTargetProcessAndCounter) {
  EXPECT_EQ(atomic_temporary_file_name("/data/canvas.json", 4242, 7), ".canvas.json.tmp-4242-7");
  EXPECT_EQ(atomic_temporary_file_name("/data/", 1, 0), ".nuvra-store.tmp-1-0");
  EXPECT_EQ(atomic_temporary_file_name("/data/bad\xff.json", 1, 0), ".nuvra-store.tmp-1-0");
}

TEST(WriteFileAtomic, ReplacesTheFileThroughANewTemporaryNameEachTime) {
  TemporaryFolder folder;
  const auto target = folder / "canvas.json";
  FailingFileOperations files;

  ASSERT_TRUE(write_file_atomic(target, as_byte_view("first"), files));
  ASSERT_TRUE(write_file_atomic(target, as_byte_view("second"), files));

  EXPECT_EQ(read_bytes(target), "second");
  ASSERT_EQ(files.created.size(), 2u);
  const std::string prefix = ".canvas.json.tmp-" + std::to_string(::getpid()) + "-";
  const std::string first = files.created[0].filename();
  const std::string second = files.created[1].filename();
  ASSERT_TRUE(first.starts_with(prefix)) << first;
  EXPECT_EQ(files.created[0].parent_path(), folder.path());
  EXPECT_EQ(std::stoull(second.substr(prefix.size())), std::stoull(first.substr(prefix.size())) + 1);
  EXPECT_THAT(names_in(folder.path()), ::testing::ElementsAre("canvas.json"));
}

mode_t permissions_of(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return 07777;
  return status.st_mode & 07777;
}

// Every folder the write creates (the data folder itself, recordings, documents...) is the user's
// alone under the usual umask too, so other users cannot even list the names of what it holds. A
// folder that already exists keeps its permissions.
TEST(WriteFileAtomic, CreatesMissingFoldersAndAnOwnerOnlyFile) {
  const mode_t umask_before = ::umask(022);
  TemporaryFolder folder;
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  const auto target = folder / "a" / "b" / "stats.json";
  const bool written = write_file_atomic(target, as_byte_view("{}")).has_value();
  ::umask(umask_before);

  ASSERT_TRUE(written);
  EXPECT_EQ(read_bytes(target), "{}");
  EXPECT_EQ(permissions_of(target), 0600u);
  EXPECT_EQ(permissions_of(folder / "a"), 0700u);
  EXPECT_EQ(permissions_of(folder / "a" / "b"), 0700u);
  EXPECT_EQ(permissions_of(folder.path()), 0755u);
}

// Something already at the temporary name (a torn file of a writer that died mid-save under the same
// process id, or a planted link) neither fails the write nor is written through.
TEST(WriteFileAtomic, ReplacesWhatIsLeftAtTheTemporaryNameWithoutWritingThroughIt) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link" : "torn file");
    TemporaryFolder folder;
    const auto target = folder / "notes.json";
    const auto victim = folder / "victim";
    write_bytes(victim, "keep");
    FailingFileOperations probe;
    ASSERT_TRUE(write_file_atomic(target, as_byte_view("x"), probe));
    // The next write uses the following counter value; leave something there.
    std::string next = probe.created[0].filename();
    const auto dash = next.rfind('-');
    next = next.substr(0, dash + 1) + std::to_string(std::stoull(next.substr(dash + 1)) + 1);
    if (link) {
      std::filesystem::create_symlink(victim, folder / next);
    } else {
      write_bytes(folder / next, "torn");
    }

    ASSERT_TRUE(write_file_atomic(target, as_byte_view("new")));

    EXPECT_EQ(read_bytes(target), "new");
    EXPECT_EQ(read_bytes(victim), "keep");
    EXPECT_THAT(names_in(folder.path()), ::testing::ElementsAre("notes.json", "victim"));
  }
}

// Whatever step fails, the old file is still there, whole, and no temporary file is left behind.
TEST(WriteFileAtomic, AFailureAtAnyStepLeavesTheOldFileIntact) {
  const struct {
    Step step;
    std::errc error;
  } cases[] = {
      {Step::CreateFolder, std::errc::permission_denied},
      {Step::Open, std::errc::read_only_file_system},
      {Step::Write, std::errc::no_space_on_device},
      {Step::Flush, std::errc::io_error},
      {Step::Close, std::errc::io_error},
      {Step::Rename, std::errc::cross_device_link},
  };
  for (const auto& failure : cases) {
    SCOPED_TRACE(static_cast<int>(failure.step));
    TemporaryFolder folder;
    const auto target = folder / "todos.json";
    write_bytes(target, "old content");
    FailingFileOperations files(failure.step, failure.error);

    const auto written = write_file_atomic(target, as_byte_view("new content, longer than the old"), files);

    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().os_error(), std::make_error_code(failure.error));
    EXPECT_EQ(read_bytes(target), "old content");
    EXPECT_THAT(names_in(folder.path()), ::testing::ElementsAre("todos.json"));
  }
}

}  // namespace
}  // namespace nuvra
