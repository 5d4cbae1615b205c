#include "core/storage/file_operations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;
using test::write_bytes;

TEST(FileOperations, CreatingFoldersFailsOnAFileInTheWayAndAcceptsALinkToAFolder) {
  TemporaryFolder folder;
  write_bytes(folder / "file", "x");
  std::filesystem::create_directory(folder / "real");
  std::filesystem::create_directory_symlink(folder / "real", folder / "link");
  FileOperations& files = system_file_operations();

  EXPECT_EQ(files.create_directories(folder / "file"), std::errc::not_a_directory);
  EXPECT_EQ(files.create_directories(folder / "file" / "below"), std::errc::not_a_directory);
  EXPECT_FALSE(files.create_directories(folder / "link" / "models"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "real" / "models"));
  EXPECT_FALSE(files.create_directories(folder / "real" / "models"));
  EXPECT_FALSE(files.create_directories(folder / "trailing" / ""));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "trailing"));
}

}  // namespace
}  // namespace nuvra
