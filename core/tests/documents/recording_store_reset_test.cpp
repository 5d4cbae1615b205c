/*
 * Runs reset_recordings_store against real files in a temporary folder and checks what it leaves
 * behind: the recording files, the store file, the store in memory, and the locks and notices kept
 * by identity. A test first makes the store look damaged, then resets it. A successful reset
 * removes the recording files and puts an empty store on disk and in memory. A refusal changes
 * nothing, while a failure part-way leaves the store locked and its memory as it was.
 */
#include "core/documents/recording_store_reset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/documents/recording_files.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_notices.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::notices_of;
using test::read_bytes;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

// Lives at namespace level because the folder callbacks of the store handles capture nothing.
// SetUp points it at the current test's folder before a handle is used.
std::filesystem::path recordings_data_folder;

// The iterator gives names in no fixed order, so callers compare the count or use
// UnorderedElementsAre. Subfolders are listed too, and a missing folder throws.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class RecordingsResetTest : public test::StoreFileTest {
 protected:
  RecordingsResetTest() : StoreFileTest("recordings", "recordings.json") {}

  void SetUp() override {
    StoreFileTest::SetUp();
    recordings_data_folder = folder.path();
    // Locks and notices are kept by identity outside the fixture, so what one test leaves behind
    // would otherwise show up in the next.
    for (const char* identity : {"recording/recording-1", "recording/recording-2"}) {
      unlock_store(identity);
      clear_store_notices(identity);
    }
  }

  // A locked store that could not be opened, beside two damaged recording files and files of others.
  void fill_as_damaged() {
    // These bytes also serve as a marker: a test that reads them back unchanged knows that the
    // store file was not rewritten.
    write_bytes(path, "sealed with a lost key");
    // No items, but a count of 3 and three log entries: this differs from RecordingStore{}, so the
    // tests can tell memory left alone from memory that was emptied.
    handle.fill(RecordingStore{{}, 3, {1, 2, 3}});
    lock_store("recordings");
    add_store_notice("recordings", "decryption failed");
    // The first two names are recording files and have to go. The other three resemble them in
    // part or not at all and have to stay. A file's content is its own name.
    for (const char* name :
         {"recording-1.wav", "recording-2.wav", "notes.txt", ".recording-3.wav.tmp", "recording-4.wav.bak"}) {
      write_bytes(recordings / name, name);
    }
    lock_store("recording/recording-1");
    add_store_notice("recording/recording-1", "decryption failed");
  }

  RecordingStore in_memory() {
    return handle.read([](const RecordingStore& store) { return store; }).value();
  }

  [[nodiscard]] StoreResetResult reset() { return reset_recordings_store(handle, control); }

  StoreHandle<RecordingStore> handle{recordings_store, [] { return recordings_data_folder; }};
  RecordingControl control;
  // Built from the base class's folder, which exists before this member. The directory itself is
  // not created here, and the test of a missing folder depends on that.
  std::filesystem::path recordings = folder / recordings_folder_name;
};

TEST_F(RecordingsResetTest, DeletesTheRecordingFilesThenWritesAnEmptyStore) {
  fill_as_damaged();

  ASSERT_TRUE(reset());

  EXPECT_THAT(names_in(recordings),
              UnorderedElementsAre("notes.txt", ".recording-3.wav.tmp", "recording-4.wav.bak"));
  EXPECT_FALSE(is_store_locked("recording/recording-1"));
  EXPECT_THAT(notices_of("recording/recording-1"), IsEmpty());
  EXPECT_FALSE(is_store_locked("recordings"));
  EXPECT_THAT(notices_of("recordings"), IsEmpty());
  // Equality covers the counters as well, so the count of 3 and the log {1, 2, 3} must be gone
  // from memory too.
  EXPECT_EQ(in_memory(), RecordingStore{});
  EXPECT_EQ(open_recordings_store(path), RecordingStore{});
}

TEST_F(RecordingsResetTest, AMissingRecordingsFolderHoldsNothingToDelete) {
  write_bytes(path, "sealed with a lost key");
  handle.fill(RecordingStore{});
  lock_store("recordings");

  ASSERT_TRUE(reset());
  EXPECT_FALSE(is_store_locked("recordings"));
  // The reset succeeds without creating the folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(recordings));
}

TEST_F(RecordingsResetTest, RefusalsTouchNoFile) {
  fill_as_damaged();
  struct Case {
    const char* name;
    bool recording_active;
    bool locked;
    std::string error;
  };
  // The first case is locked, which would allow a reset, so the running recording alone causes the
  // refusal. The second has no recording running and fails for want of a lock.
  const Case cases[] = {
      {"a recording runs", true, true, "a recording is currently active — stop it before resetting"},
      {"the store is readable", false, false, "recordings is not locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control.recording_active = c.recording_active;
    if (c.locked)
      lock_store("recordings");
    else
      unlock_store("recordings");

    const StoreResetResult result = reset();

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(names_in(recordings).size(), 5u);
    EXPECT_EQ(read_bytes(path), "sealed with a lost key");
    EXPECT_EQ(in_memory(), (RecordingStore{{}, 3, {1, 2, 3}}));
    EXPECT_TRUE(is_store_locked("recording/recording-1"));
  }

  // A handle that was not filled. The store is locked again and recording_active is still false
  // from the last case, so the missing fill is the one reason left to refuse.
  StoreHandle<RecordingStore> unfilled{recordings_store, [] { return recordings_data_folder; }};
  lock_store("recordings");
  const StoreResetResult result = reset_recordings_store(unfilled, control);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "recordings store is not initialized");
  EXPECT_EQ(names_in(recordings).size(), 5u);
}

TEST_F(RecordingsResetTest, AFileThatCannotBeDeletedLeavesTheStoreLockedAndTheOthersGone) {
  fill_as_damaged();
  // A folder under a recording file's name cannot be deleted as a file.
  write_bytes(recordings / "recording-5.wav" / "inside", "x");

  const StoreResetResult result = reset();

  ASSERT_FALSE(result);
  EXPECT_THAT(result.error(), ::testing::EndsWith(")"));
  EXPECT_TRUE(is_store_locked("recordings"));
  // The earlier notice is kept and the cleanup failure is added after it, with the same text that
  // the caller receives.
  EXPECT_THAT(notices_of("recordings"),
              ElementsAre("decryption failed", "reset cleanup failed: " + result.error()));
  // Both deletable recordings are gone although a third could not be removed: one failure does not
  // spare the others.
  EXPECT_THAT(names_in(recordings), UnorderedElementsAre("notes.txt", ".recording-3.wav.tmp",
                                                         "recording-4.wav.bak", "recording-5.wav"));
  EXPECT_FALSE(is_store_locked("recording/recording-1"))
      << "a deleted file's identity is unlocked all the same";
  EXPECT_EQ(read_bytes(path), "sealed with a lost key");
  EXPECT_EQ(in_memory(), (RecordingStore{{}, 3, {1, 2, 3}}));
}

TEST_F(RecordingsResetTest, AFailedSaveLocksTheStoreAgain) {
  fill_as_damaged();
  // A folder in the store file's place: the fresh store cannot be renamed over it.
  std::filesystem::remove(path);
  // The file is removed first because a folder cannot be made while a file holds its name.
  write_bytes(path / "inside", "x");

  const StoreResetResult result = reset();

  ASSERT_FALSE(result);
  EXPECT_TRUE(is_store_locked("recordings"));
  // Order matters here: the failed save leaves its own notice, then the reset adds one that
  // repeats the error it returns.
  EXPECT_THAT(notices_of("recordings"), ElementsAre("decryption failed", StartsWith("write failed: "),
                                                    "reset failed: " + result.error()));
  EXPECT_EQ(in_memory(), (RecordingStore{{}, 3, {1, 2, 3}}));
}

}  // namespace
}  // namespace nuvra
