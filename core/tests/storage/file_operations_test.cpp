#include "core/storage/file_operations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A picked file is checked once it is open and before a byte is read: a FIFO with no writer is refused
// at once instead of blocking the reader, and a file over the limit is refused by its size, sparse or
// not. A file of the limit exactly is read.
TEST(FileOperations, APickedFileIsReadOnlyWhenItIsARegularFileWithinTheLimit) {
  TemporaryFolder folder;
  write_bytes(folder / "four", "abcd");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder");
  // 100 MiB and a byte, of which nothing is written.
  write_bytes(folder / "sparse", "");
  std::filesystem::resize_file(folder / "sparse", 100ull * 1024 * 1024 + 1);
  FileOperations& files = system_file_operations();

  EXPECT_EQ(files.read_picked_file(folder / "four", 4), Bytes({'a', 'b', 'c', 'd'}));
  EXPECT_EQ(files.read_picked_file(folder / "four", 3),
            std::unexpected(std::make_error_code(std::errc::file_too_large)));
  EXPECT_EQ(files.read_picked_file(folder / "sparse", 100ull * 1024 * 1024),
            std::unexpected(std::make_error_code(std::errc::file_too_large)));
  EXPECT_EQ(files.read_picked_file(folder / "fifo", 4),
            std::unexpected(std::make_error_code(std::errc::invalid_argument)));
  EXPECT_EQ(files.read_picked_file(folder / "folder", 4),
            std::unexpected(std::make_error_code(std::errc::invalid_argument)));
  EXPECT_EQ(files.read_picked_file(folder / "missing", 4),
            std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory)));
  EXPECT_EQ(files.read_picked_file("/dev/zero", 4),
            std::unexpected(std::make_error_code(std::errc::invalid_argument)));
}

}  // namespace
}  // namespace nuvra
