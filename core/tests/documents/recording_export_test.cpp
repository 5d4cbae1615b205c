#include "core/documents/recording_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "core/documents/recording_key.h"
#include "core/documents/recording_persistence.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

std::filesystem::path exported_recordings_data_folder;
std::filesystem::path exported_recordings_folder() { return exported_recordings_data_folder; }

constexpr const char* export_identity = "recording/recording-100";

class RecordingExportTest : public test::StoreFileTest {
 protected:
  RecordingExportTest() : StoreFileTest("recordings", "recordings.json") {}

  void SetUp() override {
    StoreFileTest::SetUp();
    exported_recordings_data_folder = folder.path();
    unsaved_recordings().clear();
    deferred_encryption_recordings().clear();
    unlock_store(export_identity);
    clear_store_notices(export_identity);
  }
  void TearDown() override {
    deferred_encryption_recordings().clear();
    unlock_store(export_identity);
    clear_store_notices(export_identity);
    StoreFileTest::TearDown();
  }

  StoreHandle<RecordingStore> handle{recordings_store, exported_recordings_folder};
};

// The finalisation seals a deferred file and takes it out of the set under the file's mutex. An export
// that comes meanwhile must look at the set only once it holds that mutex: it then finds the file
// sealed and out of the set, and opens it, instead of handing out the sealed bytes as audio.
TEST_F(RecordingExportTest, AnExportDuringTheDeferredSealingGivesThePlainAudio) {
  const RecordingKey key{0, "recording-100.wav"};
  std::filesystem::create_directories(folder / "recordings");
  test::write_bytes(folder / "recordings" / key.file_name, "RIFF plain audio");
  handle.fill(RecordingStore{
      {RecordingItem{0, 100, 1, key.file_name, StorageFormat::Legacy, std::nullopt}}, 1, {100}});
  deferred_encryption_recordings().insert(key);

  std::future<std::optional<Bytes>> exported;
  encrypt_recording_file(handle, key, [&] {
    exported = std::async(std::launch::async, [&] { return export_recording_file(handle, 0); });
    // Gives the export the time to reach the file's mutex, which this thread holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    deferred_encryption_recordings().erase(key);
  });

  const std::optional<Bytes> audio = exported.get();
  ASSERT_TRUE(audio);
  EXPECT_EQ(std::string(audio->begin(), audio->end()), "RIFF plain audio");
}

}  // namespace
}  // namespace nuvra
