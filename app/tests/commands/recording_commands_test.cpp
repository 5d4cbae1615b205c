/*
 * Drives the recording commands by name through CommandRig, from starting and stopping to listing,
 * removing and exporting. A recording lives in two places, as an item in the store and as a file
 * in the recordings folder, and the tests check that both change together. Exporting writes plain
 * audio and, unless the file still awaits its finalisation, seals a legacy file in place and saves
 * its new format. Many tests begin with fill_plain, whose files contain only their own names, so
 * that an exported file can be recognised by its content.
 */
#include "app/commands/recording_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/commands/command_rig.h"
#include "core/documents/recording_key.h"
#include "core/storage/encrypted_raw_file.h"

namespace nuvra {
namespace {

using test::CommandRig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

CommandReply recording_answer(std::string json) { return {false, std::move(json)}; }

class RecordingCommandsTest : public ::testing::Test {
 protected:
  // Both collections are reached through free functions and outlive the fixture, so what an
  // earlier test left in them has to be cleared first.
  void SetUp() override {
    unsaved_recordings().clear();
    deferred_encryption_recordings().clear();
  }
  std::filesystem::path recordings_folder() const { return rig.folder / "recordings"; }
  // A sealed file is recognised by its first bytes, which must equal raw_file_header. The files of
  // fill_plain begin with their own names and so count as plain.
  bool sealed(std::string_view file_name) const {
    return test::read_bytes(recordings_folder() / file_name)
        .starts_with(std::string(raw_file_header.begin(), raw_file_header.end()));
  }
  // Stored recordings whose files hold their own names, plain.
  void fill_plain(std::vector<RecordingItem> items) {
    std::filesystem::create_directories(recordings_folder());
    for (const RecordingItem& item : items)
      test::write_bytes(recordings_folder() / item.file_name, item.file_name);
    rig.state.recordings.fill(RecordingStore{std::move(items), 2, {}});
  }
  // This opens the saved file anew, so it shows what was stored and not what the running store
  // holds.
  RecordingStore on_disk() const { return open_recordings_store(rig.folder / "recordings.json"); }

  CommandRig rig;
};

TEST_F(RecordingCommandsTest, TheHubStartsWatchesStopsAndListsARecording) {
  EXPECT_EQ(rig.call("get_recordings"), recording_answer("[]")) << "no store yet";
  rig.state.recordings.fill({});
  // The period is in seconds and is added to the creation time: 1700000000 + 10,800 gives the
  // expires_ts of 1700010800 below.
  rig.state.hooks.recording_retention_period.set([] { return std::optional<std::uint64_t>(10'800); });
  EXPECT_EQ(rig.call("get_recording_status"), recording_answer(R"({"active":false,"started_ts":null})"));
  EXPECT_EQ(rig.call("start_recording"), recording_answer("true"));
  // A second start while one is active changes nothing and answers false; the status below still
  // shows the first start time.
  EXPECT_EQ(rig.call("start_recording"), recording_answer("false"));
  EXPECT_EQ(rig.call("get_recording_status"), recording_answer(R"({"active":true,"started_ts":1700000000})"));
  // These 48,000 samples become the duration_secs of 1 in the stopped recording.
  ASSERT_TRUE(rig.recording_microphone->deliver(std::vector<float>(48'000, 0.5f)));

  const std::string item =
      R"({"id":0,"created_ts":1700000000,"duration_secs":1,)"
      R"("file_name":"recording-1700000000.wav","expires_ts":1700010800,"transcript":null})";
  EXPECT_EQ(rig.call("stop_recording"), recording_answer(item));
  // With nothing left to stop the answer is null, not an error.
  EXPECT_EQ(rig.call("stop_recording"), recording_answer("null"));
  EXPECT_EQ(rig.call("get_recording_status"), recording_answer(R"({"active":false,"started_ts":null})"));
  EXPECT_EQ(rig.call("get_recordings"), recording_answer("[" + item + "]"));
  EXPECT_TRUE(sealed("recording-1700000000.wav"));
}

TEST_F(RecordingCommandsTest, RemovingARecordingDeletesItsFileOnceTheStoreIsSaved) {
  fill_plain({{3, 100, 5, "recording-100.wav", StorageFormat::Legacy, "hello"},
              {4, 200, 5, "recording-200.wav", StorageFormat::Legacy, std::nullopt}});
  // An unknown id ends before any save, so the store's file does not even come into being.
  EXPECT_EQ(rig.call("remove_recording", R"({"id":9})"), recording_answer("false"));
  EXPECT_FALSE(std::filesystem::exists(rig.folder / "recordings.json")) << "nothing was saved";

  EXPECT_EQ(rig.call("remove_recording", R"({"id":3})"), recording_answer("true"));
  EXPECT_FALSE(std::filesystem::exists(recordings_folder() / "recording-100.wav"));
  EXPECT_TRUE(std::filesystem::exists(recordings_folder() / "recording-200.wav"));
  // The store on disk has to lose the item as well, or it would still list a recording whose file
  // is gone.
  ASSERT_EQ(on_disk().items.size(), 1u);
  EXPECT_EQ(on_disk().items[0].id, 4u);
}

TEST_F(RecordingCommandsTest, ExportingALegacyFileSealsItAndWritesThePlainAudio) {
  fill_plain({{3, 100, 5, "recording-100.wav", StorageFormat::Legacy, std::nullopt}});
  // The queued path is what the save dialog will answer; without one it behaves as if it had been
  // cancelled.
  rig.file_dialogs.queue_choice(rig.folder / "exported.wav");

  EXPECT_EQ(rig.call("export_recording", R"({"id":3})"), recording_answer("true"));

  EXPECT_THAT(rig.file_dialogs.requests(), ElementsAre("save recording-100.wav"));
  EXPECT_EQ(test::read_bytes(rig.folder / "exported.wav"), "recording-100.wav");
  // The export has a lasting effect on the stored recording: its file is now sealed, and the saved
  // item says EncryptedV1 to match. If the two disagreed, the next export would be refused.
  EXPECT_TRUE(sealed("recording-100.wav"));
  EXPECT_EQ(on_disk().items.at(0).storage_format, StorageFormat::EncryptedV1);

  // Again, now from the sealed file.
  std::filesystem::remove(rig.folder / "exported.wav");
  rig.file_dialogs.queue_choice(rig.folder / "exported.wav");
  EXPECT_EQ(rig.call("export_recording", R"({"id":3})"), recording_answer("true"));
  // The same plain bytes come out of the sealed file, so the caller cannot tell which form was
  // stored.
  EXPECT_EQ(test::read_bytes(rig.folder / "exported.wav"), "recording-100.wav");
}

TEST_F(RecordingCommandsTest, AFileAwaitingItsFinalisationIsExportedAsItLies) {
  fill_plain({{3, 100, 5, "recording-100.wav", StorageFormat::Legacy, std::nullopt}});
  // The entry pairs the recording's id with its file name.
  deferred_encryption_recordings().insert({3, "recording-100.wav"});
  rig.file_dialogs.queue_choice(rig.folder / "exported.wav");

  EXPECT_EQ(rig.call("export_recording", R"({"id":3})"), recording_answer("true"));
  EXPECT_EQ(test::read_bytes(rig.folder / "exported.wav"), "recording-100.wav");
  EXPECT_FALSE(sealed("recording-100.wav")) << "the finalisation reads it again";
  // Because the file was left plain, there is no new storage format to save.
  EXPECT_FALSE(std::filesystem::exists(rig.folder / "recordings.json"));
}

TEST_F(RecordingCommandsTest, AnExportThatCannotBeMadeAnswersFalse) {
  fill_plain({{3, 100, 5, "recording-100.wav", StorageFormat::Legacy, std::nullopt},
              {4, 200, 5, "recording-200.wav", StorageFormat::EncryptedV1, std::nullopt}});
  // No choice is queued yet, so the dialog opens and comes back without a path.
  EXPECT_EQ(rig.call("export_recording", R"({"id":3})"), recording_answer("false")) << "cancelled";
  EXPECT_EQ(rig.call("export_recording", R"({"id":9})"), recording_answer("false")) << "unknown";
  rig.file_dialogs.queue_choice(rig.folder / "exported.wav");
  // The store says EncryptedV1 but the file is plain. It is not exported as it lies, even though
  // its bytes would be readable.
  EXPECT_EQ(rig.call("export_recording", R"({"id":4})"), recording_answer("false")) << "plain, said sealed";
  // Only the first call got as far as the dialog. The file of recording 4 is read before the user
  // is asked, so the queued choice stays unused and nothing is written.
  EXPECT_THAT(rig.file_dialogs.requests(), ElementsAre("save recording-100.wav"));
  EXPECT_FALSE(std::filesystem::exists(rig.folder / "exported.wav"));
  // The lock and the notices for this file are kept outside the fixture, so they are removed here
  // and do not carry over into later tests.
  unlock_store("recording/recording-200");
  clear_store_notices("recording/recording-200");
}

}  // namespace
}  // namespace nuvra
