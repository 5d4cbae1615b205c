/*
 * Checks how files left behind by an interrupted atomic write are recognised by name and removed
 * from a data folder. The accepted names come from atomic_temporary_file_name itself, so a change
 * to the format that the recogniser does not follow shows up here. The removal tests work on real
 * temporary folders and compare both the returned count and what is left on disk.
 */
#include "core/storage/leftover_temporary_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/storage/atomic_file_write.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

TEST(LeftoverTemporaryFiles, RecognisesOnlyTheAtomicWritersNames) {
  struct Case {
    std::string name;
    bool leftover;
  };
  // Most refused names break one part of the pattern: ".settings.json.tmp-12-" lacks the last
  // number, ".settings.json.tmp--3" the first, and ".tmp-1-2" has no target name before the
  // suffix.
  const Case cases[] = {
      {atomic_temporary_file_name("settings.json", 4242, 7), true},
      {atomic_temporary_file_name("recording-17.wav", 1, 0), true},
      {atomic_temporary_file_name("a-b-c.json", 12, 3), true},  // dashes in the target's own name
      {"settings.json", false},
      {".settings.json", false},
      {".settings.json.tmp-12", false},
      {".settings.json.tmp-12-", false},
      {".settings.json.tmp--3", false},
      {".settings.json.tmp-1x-3", false},
      {".settings.json.tmpx-1-3", false},
      {"settings.json.tmp-1-3", false},  // not hidden: not ours
      {".tmp-1-2", false},
      {"models.part", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_atomic_write_leftover(c.name), c.leftover) << c.name;
}

TEST(LeftoverTemporaryFiles, RemovesLeftoversInTheDataFolderAndItsFileFoldersOnly) {
  test::TemporaryFolder data;
  test::TemporaryFolder outside;
  const std::string leftover = atomic_temporary_file_name("canvas.json", 99, 1);
  test::write_bytes(data / leftover, "half a store");
  test::write_bytes(data.path() / "recordings" / atomic_temporary_file_name("recording-5.wav", 99, 2), "x");
  // The name matches, but models is not one of the folders cleaned, so this file must survive.
  test::write_bytes(data.path() / "models" / atomic_temporary_file_name("ggml-base.bin", 99, 3), "kept");
  test::write_bytes(data / "canvas.json", "the real store");
  // A link under a leftover's name goes as a link; what it points at stays.
  test::write_bytes(outside / "precious", "not ours");
  std::filesystem::create_symlink(outside / "precious",
                                  data / atomic_temporary_file_name("todos.json", 99, 4));
  // A folder under such a name is not a file the writer made.
  std::filesystem::create_directory(data / atomic_temporary_file_name("stats.json", 99, 5));

  // Three: the leftover of canvas.json, the one in recordings and the link. The one in models and
  // the folder named like a leftover are not counted.
  EXPECT_EQ(remove_atomic_write_leftovers(data.path()), 3u);
  EXPECT_FALSE(std::filesystem::exists(data / leftover));
  EXPECT_TRUE(std::filesystem::exists(data / "canvas.json"));
  EXPECT_TRUE(std::filesystem::exists(outside / "precious"));
  EXPECT_TRUE(
      std::filesystem::exists(data.path() / "models" / atomic_temporary_file_name("ggml-base.bin", 99, 3)));
  EXPECT_TRUE(std::filesystem::is_directory(data / atomic_temporary_file_name("stats.json", 99, 5)));
}

TEST(LeftoverTemporaryFiles, AMissingDataFolderRemovesNothing) {
  test::TemporaryFolder data;
  EXPECT_EQ(remove_atomic_write_leftovers(data / "not-there"), 0u);
}

}  // namespace
}  // namespace nuvra
