/*
 * Checks what becomes of WAV files whose recording was cut off before it could finish them. Each
 * test writes files straight into the recordings folder, fills the store handle with the items
 * that count as listed, and asks which files are unlisted. The recovery tests then run the
 * recovery and read its results from the store, the files themselves and the captured log. The
 * files must be in place before the listing, because recovery works on the names it is handed.
 */
#include "app/records/recording_recovery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/records/record_handle_test.h"
#include "app/tests/support/captured_log.h"
#include "audio/wav_reader.h"
#include "audio/wav_writer.h"
#include "core/documents/recording_export.h"
#include "core/documents/recording_persistence.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/stores/store_status.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint32_t recovery_rate = 16'000;

// What a recording's writer leaves when the program is killed: its first header, then the samples.
std::string unfinished_wav(std::size_t samples) {
  // Four zero bytes per sample follow the header, so a second at recovery_rate adds 64,000 bytes
  // and 0 samples leave the bare header.
  const Bytes header = wav_file_header(recovery_rate);
  std::string bytes(header.begin(), header.end());
  bytes.append(samples * 4, '\0');
  return bytes;
}

class RecordingRecoveryTest : public test::RecordHandleTest<RecordingStore> {
 protected:
  RecordingRecoveryTest() : RecordHandleTest(recordings_store) {}
  void SetUp() override {
    RecordHandleTest::SetUp();
    std::filesystem::create_directories(recordings);
  }
  // Locks and notices are kept under the store's name, outside the fixture's objects, so a lock
  // taken by one test would otherwise still hold in the next.
  void TearDown() override {
    unlock_store("recordings");
    clear_store_notices("recordings");
  }

  void recover() {
    // The listing is made anew for each call, as an argument, so it is complete before recovery
    // changes the first file.
    recover_unfinished_recordings(handle, control, unlisted_recording_files(handle), clock,
                                  system_file_operations(), log.file());
  }
  bool sealed(const std::string& name) const {
    // A check that fails counts as not sealed, so a file that could not be examined cannot pass as
    // encrypted.
    const auto encrypted = is_encrypted_raw_file(recordings / name);
    return encrypted && *encrypted;
  }

  std::filesystem::path recordings = folder / "recordings";
  RecordingControl control;
  test::CapturedLog log;
};

TEST_F(RecordingRecoveryTest, AnUnfinishedRecordingIsCompletedListedAndSealed) {
  const std::string name = "recording-1700000100.wav";
  // 32,000 + 5,333 = 37,333 whole samples last 2.33 s and are listed as 2 s; the two extra bytes
  // are too few for a four-byte sample.
  test::write_bytes(recordings / name,
                    unfinished_wav(2 * recovery_rate + recovery_rate / 3) + "xy");  // a cut-off sample
  // Four earlier creations but no items: the recovered file gets id 0, while the lifetime count
  // goes on from 4 to 5.
  handle.fill(RecordingStore{{}, 4, {1, 2, 3, 4}});

  ASSERT_THAT(unlisted_recording_files(handle), ElementsAre(name));
  recover();

  const RecordingStore stored = on_disk();
  ASSERT_EQ(stored.items.size(), 1u);
  // The item's time is the number in the file name.
  EXPECT_EQ(stored.items[0],
            (RecordingItem{0, 1'700'000'100, 2, name, StorageFormat::EncryptedV1, std::nullopt}));
  EXPECT_EQ(stored.lifetime_created, 5u);
  EXPECT_THAT(stored.creation_log, ElementsAre(1, 2, 3, 4, 1'700'000'100));
  EXPECT_TRUE(sealed(name));
  // The export has the plain size again: the header and 37,333 * 4 = 149,332 bytes of audio,
  // without the two stray bytes.
  const std::optional<Bytes> audio = export_recording_file(handle, 0);
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->size(), wav_header_bytes + (2 * recovery_rate + recovery_rate / 3) * 4);
  EXPECT_THAT(log.text(), HasSubstr("[kovi] recovered the unfinished recording 0 (2 s)\n"));
  EXPECT_THAT(unlisted_recording_files(handle), IsEmpty());
}

// Only plain recording files that no item names are the program's unfinished recordings; of those, a
// file without audio goes, and one the program did not write stays.
TEST_F(RecordingRecoveryTest, OnlyUnlistedPlainRecordingsAreTouched) {
  test::write_bytes(recordings / "recording-1.wav", unfinished_wav(recovery_rate));  // listed already
  test::write_bytes(
      recordings / "recording-2.wav",
      std::string(raw_file_header.begin(), raw_file_header.end()) + "sealed elsewhere");  // sealed
  test::write_bytes(recordings / "notes.wav", unfinished_wav(recovery_rate));  // not a recording's name
  test::write_bytes(recordings / "recording-3.wav", unfinished_wav(0));        // the microphone never ran
  test::write_bytes(recordings / "recording-4.wav", "");                       // killed before any write
  // 16 bytes of tags and 80 of filler, so the file is not dismissed merely for being too short.
  const std::string foreign = "RIFF....WAVEfmt " + std::string(80, 'x');
  test::write_bytes(recordings / "recording-5.wav", foreign);  // another program's
  // Item 7 names recording-1.wav, which keeps that file out of the listing although it is plain.
  handle.fill(RecordingStore{
      {RecordingItem{7, 1, 1, "recording-1.wav", StorageFormat::Legacy, std::nullopt}}, 1, {1}});

  // The names are expected in this order, whereas a directory iterator promises none.
  ASSERT_THAT(unlisted_recording_files(handle),
              ElementsAre("recording-3.wav", "recording-4.wav", "recording-5.wav"));
  recover();

  EXPECT_EQ(in_memory().items.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(recordings / "recording-3.wav"));
  EXPECT_FALSE(std::filesystem::exists(recordings / "recording-4.wav"));
  EXPECT_EQ(test::read_bytes(recordings / "recording-5.wav"), foreign);
  EXPECT_EQ(test::read_bytes(recordings / "recording-1.wav"), unfinished_wav(recovery_rate));
  EXPECT_TRUE(std::filesystem::exists(recordings / "notes.wav"));
  EXPECT_THAT(log.text(), HasSubstr("[kovi] removed the unfinished recording recording-3.wav: no sample\n"));
  EXPECT_THAT(
      log.text(),
      HasSubstr("[kovi] removed the unfinished recording recording-4.wav: shorter than its header\n"));
  EXPECT_THAT(log.text(), HasSubstr("[kovi] left the unfinished recording recording-5.wav as it is: "));
}

// A store that could not be read lists nothing it holds: every file would look unlisted.
TEST_F(RecordingRecoveryTest, NothingIsRecoveredWhileTheStoreIsLocked) {
  test::write_bytes(recordings / "recording-1.wav", unfinished_wav(recovery_rate));
  // With no items the file would count as unlisted, so only the lock can explain the empty answer
  // below.
  handle.fill({});
  lock_store("recordings");
  EXPECT_THAT(unlisted_recording_files(handle), IsEmpty());
  EXPECT_EQ(test::read_bytes(recordings / "recording-1.wav"), unfinished_wav(recovery_rate));
}

}  // namespace
}  // namespace nuvra
