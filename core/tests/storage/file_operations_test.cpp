#include "core/storage/file_operations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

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

// Why a picked file was refused; none when it was read.
std::error_code picked_file_refusal(const std::filesystem::path& file, std::uint64_t max_bytes) {
  const auto content = system_file_operations().read_picked_file(file, max_bytes);
  return content ? std::error_code() : content.error();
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

  EXPECT_EQ(system_file_operations().read_picked_file(folder / "four", 4), Bytes({'a', 'b', 'c', 'd'}));
  EXPECT_EQ(picked_file_refusal(folder / "four", 3), std::errc::file_too_large);
  EXPECT_EQ(picked_file_refusal(folder / "sparse", 100ull * 1024 * 1024), std::errc::file_too_large);
  EXPECT_EQ(picked_file_refusal(folder / "fifo", 4), std::errc::invalid_argument);
  EXPECT_EQ(picked_file_refusal(folder / "folder", 4), std::errc::invalid_argument);
  EXPECT_EQ(picked_file_refusal("/dev/zero", 4), std::errc::invalid_argument);
  EXPECT_EQ(picked_file_refusal(folder / "missing", 4), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace nuvra
