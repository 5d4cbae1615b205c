/*
 * Checks that deleting a folder's stored document files goes on past a file that cannot be
 * deleted, and that the failure is still the answer. The test locks three identities and hands
 * delete_stored_files a file layer that refuses its first removal and records each path asked for.
 * The recorded paths then tell which file should still exist and which identity should still be
 * locked. Locks and notices are kept by identity outside the fixture, so they are released before
 * and after the test.
 */
#include "core/stores/stored_files_cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/documents/document_store_reset.h"
#include "core/storage/write_failure.h"
#include "core/stores/store_status.h"
#include "core/tests/storage/failing_file_operations.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

// The system's file operations, except that the first deletion asked for fails.
class FirstRemovalFails final : public FileOperations {
 public:
  std::vector<std::filesystem::path> removals;

  [[nodiscard]] std::error_code create_directories(const std::filesystem::path& folder) override {
    return system_.create_directories(folder);
  }
  [[nodiscard]] std::expected<int, std::error_code> create_new_file(
      const std::filesystem::path& file) override {
    return system_.create_new_file(file);
  }
  [[nodiscard]] std::error_code write(int file, ByteView bytes) override {
    return system_.write(file, bytes);
  }
  [[nodiscard]] std::error_code flush_to_disk(int file) override { return system_.flush_to_disk(file); }
  [[nodiscard]] std::error_code close(int file) override { return system_.close(file); }
  [[nodiscard]] std::error_code rename(const std::filesystem::path& from,
                                       const std::filesystem::path& to) override {
    return system_.rename(from, to);
  }
  [[nodiscard]] std::error_code flush_folder_to_disk(const std::filesystem::path& folder) override {
    return system_.flush_folder_to_disk(folder);
  }
  [[nodiscard]] std::error_code remove(const std::filesystem::path& file) override {
    // Recorded before the check, so a size of 1 means this is the first call and the refused path
    // stays at the front of the list.
    removals.push_back(file);
    // Returns without reaching system_, so the refused file really stays on disk.
    if (removals.size() == 1) return std::make_error_code(std::errc::permission_denied);
    return system_.remove(file);
  }
  [[nodiscard]] std::expected<Bytes, std::error_code> read_file(const std::filesystem::path& file) override {
    return system_.read_file(file);
  }
  [[nodiscard]] std::expected<Bytes, std::error_code> read_picked_file(const std::filesystem::path& file,
                                                                       std::uint64_t max_bytes) override {
    return system_.read_picked_file(file, max_bytes);
  }

 private:
  test::FailingFileOperations system_;
};

// The numbers match the stems of the files the test writes: 1.pdf belongs to document/1.
const std::vector<std::string> identities = {"document/1", "document/2", "document/3"};

class DeleteStoredFiles : public ::testing::Test {
 protected:
  void SetUp() override { release_identities(); }
  void TearDown() override { release_identities(); }
  static void release_identities() {
    for (const std::string& identity : identities) {
      unlock_store(identity);
      clear_store_notices(identity);
    }
  }

  test::TemporaryFolder folder;
};

TEST_F(DeleteStoredFiles, AFailedDeletionIsTheAnswerButEveryOtherStoredFileIsDeleted) {
  for (const char* name : {"1.pdf", "2.png", "3.webp", "notes.txt"}) test::write_bytes(folder / name, "x");
  for (const std::string& identity : identities) lock_store(identity);
  FirstRemovalFails files;

  const auto result = delete_stored_files(folder.path(), stored_document_files, files);

  // Stops the test here on success, since error() may only be read from a failed result.
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), os_error_text(std::make_error_code(std::errc::permission_denied)));
  ASSERT_EQ(files.removals.size(), 3u) << "every stored file is tried, notes.txt none";
  // The path comes from the recording and not from a fixed name, so the test does not depend on
  // the order in which the folder is listed.
  const std::filesystem::path kept = files.removals.front();
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  for (const std::filesystem::path& removed : files.removals) {
    const std::string identity = "document/" + removed.stem().string();
    EXPECT_EQ(std::filesystem::exists(removed), removed == kept) << removed;
    // A lock goes only with its file: if 1.pdf was refused, document/1 stays locked while
    // document/2 and document/3 are unlocked.
    EXPECT_EQ(is_store_locked(identity), removed == kept) << identity;
  }
}

}  // namespace
}  // namespace nuvra
