/*
 * Runs the copy of an older data folder into the current one on real temporary folders and checks
 * the files, their modes and the lines written to stderr. The rules it pins: nothing happens
 * unless the old folder has settings.json and the new one has none; what is already there is kept;
 * settings.json is held back when another entry fails, so that the next run tries again. The last
 * test covers the plain recursive copy, which does replace files.
 */
#include "core/storage/legacy_data_migration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::read_bytes;
using test::TemporaryFolder;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Lists everything below the folder as relative paths, sorted because directory iteration has no
// fixed order. A missing folder gives an empty list, and a linked folder is listed but not
// entered.
std::vector<std::string> tree_of(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.push_back(std::filesystem::relative(entry.path(), folder));
  }
  std::ranges::sort(names);
  return names;
}

class LegacyDataMigration : public ::testing::Test {
 protected:
  // Runs the migration once and returns what it wrote to stderr; an empty string means that it
  // said nothing.
  std::string migrate() {
    ::testing::internal::CaptureStderr();
    legacy_data_migration(base.path(), data_dir);
    return ::testing::internal::GetCapturedStderr();
  }
  // The exact summary line of a run. The count is of entries directly in the old folder: a folder
  // counts once, however many files it holds.
  std::string summary(std::size_t count) const {
    return "[kovi] migrated " + std::to_string(count) + " item(s) from " + legacy.native() + " to " +
           data_dir.native() + " (originals left in place)\n";
  }

  // Must stay the first member, because both paths below are initialised from it.
  TemporaryFolder base;
  std::filesystem::path legacy = base / "Nuvra";
  std::filesystem::path data_dir = base / "com.nuvra.nuvra";
};

TEST_F(LegacyDataMigration, CopiesTheDataButNotProgramFilesModelsOrLinks) {
  write_bytes(legacy / "settings.json", "settings");
  write_bytes(legacy / "canvas.json", "notes");
  write_bytes(legacy / "documents" / "3.pdf", "pdf");
  write_bytes(legacy / "documents" / "inner" / "7.png", "png");
  // Skipped names are matched without regard to case: BIN, Models and NUVRA.EXE here, lower-case
  // bin in a later test.
  write_bytes(legacy / "BIN" / "old.dll", "x");
  write_bytes(legacy / "Models" / "ggml-small.bin", "x");
  write_bytes(legacy / "NUVRA.EXE", "x");
  write_bytes(legacy / "Uninstall.exe", "x");
  write_bytes(legacy / "nuvra-app.exe", "x");
  TemporaryFolder outside;
  write_bytes(outside / "secret", "x");
  std::filesystem::create_symlink(outside / "secret", legacy / "link.json");
  // A loop: following this link would lead back into the legacy folder again and again. Links are
  // left out without counting as failures, or settings.json would be held back.
  std::filesystem::create_directory_symlink(legacy, legacy / "documents" / "loop");

  // Three items: settings.json, canvas.json and documents, whose files and inner folder are not
  // counted separately.
  EXPECT_EQ(migrate(), summary(3));

  EXPECT_THAT(tree_of(data_dir), ElementsAre("canvas.json", "documents", "documents/3.pdf", "documents/inner",
                                             "documents/inner/7.png", "settings.json"));
  EXPECT_EQ(read_bytes(data_dir / "documents" / "inner" / "7.png"), "png");
  EXPECT_EQ(read_bytes(legacy / "canvas.json"), "notes") << "the originals stay";
}

// The permission bits of the path itself, not of a link's target. When lstat fails the result is
// 07777, which equals none of the expected modes, so a missing copy fails the check.
mode_t migrated_mode(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return 07777;
  return status.st_mode & 07777;
}

// The old folder may have been readable by others; the copy, like everything the program writes, is
// the user's alone even under the usual umask.
TEST_F(LegacyDataMigration, TheCopyIsTheUsersAlone) {
  write_bytes(legacy / "settings.json", "settings");
  write_bytes(legacy / "recordings" / "1.wav", "voice");
  // Set by chmod, so that the sources are readable by others whatever umask the test was started
  // with.
  for (const auto& path : {legacy / "settings.json", legacy / "recordings" / "1.wav"}) {
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  }
  ASSERT_EQ(::chmod((legacy / "recordings").c_str(), 0755), 0);

  // The umask belongs to the whole process, so it is put back before the first expectation. Under
  // 022 a file created with 0666 ends up as 0644, so the 0600 expected below cannot come from the
  // umask.
  const mode_t umask_before = ::umask(022);
  const std::string log = migrate();
  ::umask(umask_before);

  EXPECT_EQ(log, summary(2));
  EXPECT_EQ(migrated_mode(data_dir), 0700u);
  EXPECT_EQ(migrated_mode(data_dir / "recordings"), 0700u);
  EXPECT_EQ(migrated_mode(data_dir / "recordings" / "1.wav"), 0600u);
  EXPECT_EQ(migrated_mode(data_dir / "settings.json"), 0600u);
  EXPECT_EQ(read_bytes(data_dir / "recordings" / "1.wav"), "voice");
}

TEST_F(LegacyDataMigration, AFolderInUseOrALegacyFolderWithoutSettingsIsLeftAlone) {
  write_bytes(legacy / "canvas.json", "notes");
  // Without settings.json the old folder is not taken over: the run is silent and does not even
  // create the new folder.
  EXPECT_THAT(migrate(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(data_dir));

  write_bytes(legacy / "settings.json", "old settings");
  write_bytes(data_dir / "settings.json", "current settings");
  // settings.json in the new folder stops the run, so canvas.json is not copied although it is
  // missing there.
  EXPECT_THAT(migrate(), IsEmpty());
  EXPECT_THAT(tree_of(data_dir), ElementsAre("settings.json"));
  EXPECT_EQ(read_bytes(data_dir / "settings.json"), "current settings");
}

TEST_F(LegacyDataMigration, NeverOverwritesAndDoesNotCountWhatIsAlreadyThere) {
  write_bytes(legacy / "settings.json", "settings");
  write_bytes(legacy / "canvas.json", "old notes");
  write_bytes(data_dir / "canvas.json", "newer notes");

  // Only settings.json is counted. The existing canvas.json is no failure either, or settings.json
  // would have been held back.
  EXPECT_EQ(migrate(), summary(1));
  EXPECT_EQ(read_bytes(data_dir / "canvas.json"), "newer notes");
}

// settings.json marks the folder as in use, so it is copied only once everything else was: an
// incomplete copy is taken up again at the next start.
TEST_F(LegacyDataMigration, AFailedEntryHoldsBackSettingsUntilTheNextStart) {
  write_bytes(legacy / "settings.json", "settings");
  write_bytes(legacy / "documents" / "3.pdf", "pdf");
  ASSERT_EQ(::mkfifo((legacy / "documents" / "pipe").c_str(), 0600), 0);  // cannot be copied as a file
  write_bytes(legacy / "bin" / "x", "x");

  const std::string first = migrate();

  EXPECT_THAT(first, HasSubstr("[kovi] could not migrate " + (legacy / "documents").native() + "\n"));
  EXPECT_THAT(first, HasSubstr("[kovi] could not migrate " + (legacy / "settings.json").native() + "\n"));
  EXPECT_THAT(first, HasSubstr(summary(0)));
  // One bad entry does not stop its neighbours: 3.pdf is copied although the pipe beside it fails.
  EXPECT_THAT(tree_of(data_dir), ElementsAre("documents", "documents/3.pdf"));

  std::filesystem::remove(legacy / "documents" / "pipe");
  write_bytes(legacy / "tasks.json", "tasks");
  // Two items: tasks.json and settings.json. documents now succeeds but adds nothing to the count,
  // since 3.pdf was copied by the first run.
  EXPECT_EQ(migrate(), summary(2));
  EXPECT_THAT(tree_of(data_dir), ElementsAre("documents", "documents/3.pdf", "settings.json", "tasks.json"));
}

// Sets the soft limit only; the hard limit is given as unlimited so that a later call can raise
// the soft one again.
void set_file_size_limit(rlim_t bytes) {
  const rlimit limit{bytes, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs in a child process: migrates with files cut short after 1 KiB, as on a full disk, then again
// without the limit. True when the first run kept no torn copy and the second copied whole files.
bool migration_after_a_cut_short_copy_is_whole() {
  TemporaryFolder base;
  const auto legacy = base / "Nuvra";
  const auto data_dir = base / "com.nuvra.nuvra";
  const std::string large(4096, 'n');
  write_bytes(legacy / "settings.json", "{}");
  write_bytes(legacy / "canvas.json", large);
  write_bytes(legacy / "documents" / "1.pdf", "small");
  write_bytes(legacy / "documents" / "3.pdf", large);

  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with EFBIG instead, and the copy sees an ordinary error.
  std::signal(SIGXFSZ, SIG_IGN);
  set_file_size_limit(1024);
  legacy_data_migration(base.path(), data_dir);
  set_file_size_limit(RLIM_INFINITY);
  // The 5 bytes of 1.pdf fit within 1024, the two files of 4096 bytes do not, and their failure
  // holds back settings.json.
  const bool nothing_torn = tree_of(data_dir) == std::vector<std::string>{"documents", "documents/1.pdf"};

  legacy_data_migration(base.path(), data_dir);
  return nothing_torn && read_bytes(data_dir / "canvas.json") == large &&
         read_bytes(data_dir / "settings.json") == "{}";
}

// A torn copy would count as something already there at the next start and be kept for good.
TEST(LegacyDataMigrationDeathTest, AFileCutShortIsNotKeptAndIsCopiedWholeAtTheNextStart) {
  // The size limit and the ignored signal affect the whole process, so the work is done in a
  // child. The threadsafe style starts the test binary anew for it instead of only forking.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child answers through its exit code, 0 for success; _Exit leaves without running exit
  // handlers or static destructors.
  EXPECT_EXIT(std::_Exit(migration_after_a_cut_short_copy_is_whole() ? 0 : 1), ::testing::ExitedWithCode(0),
              "");
}

TEST(CopyDirRecursive, ReplacesFilesAndReportsWhetherEverythingWasCopied) {
  TemporaryFolder source;
  TemporaryFolder target;
  write_bytes(source / "a", "new a");
  write_bytes(source / "sub" / "b", "b");
  write_bytes(target / "a", "old a");
  EXPECT_TRUE(copy_dir_recursive(source.path(), target.path()));
  EXPECT_EQ(read_bytes(target / "a"), "new a");
  EXPECT_EQ(read_bytes(target / "sub" / "b"), "b");

  // A link where a file is replaced is not written through.
  TemporaryFolder outside;
  write_bytes(outside / "victim", "keep");
  std::filesystem::remove(target / "a");
  std::filesystem::create_symlink(outside / "victim", target / "a");
  // The link makes the copy report false; the file it points at must keep its content.
  EXPECT_FALSE(copy_dir_recursive(source.path(), target.path()));
  EXPECT_EQ(read_bytes(outside / "victim"), "keep");
  // Removed so that the next false can come only from the pipe.
  std::filesystem::remove(target / "a");

  ASSERT_EQ(::mkfifo((source / "sub" / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(copy_dir_recursive(source.path(), target.path()));
  EXPECT_FALSE(copy_dir_recursive(source / "missing", target.path()));
}

}  // namespace
}  // namespace nuvra
