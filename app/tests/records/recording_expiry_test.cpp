/*
 * Checks the sweep that removes recordings past their retention period, and the thread that
 * repeats it. A sweep takes the expired items out of the store in memory, saves the store and only
 * then deletes their audio files. If the save fails, it puts the items back and leaves the files
 * to the next sweep. The period comes from a hook asked at the sweep, and without a period nothing
 * expires. File names come from the store and are followed only when they are plain recording
 * names.
 */
#include "app/records/recording_expiry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/tests/records/record_handle_test.h"
#include "core/stores/store_arithmetic.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_notices.h"

namespace nuvra {
namespace {

using test::notices_of;
using test::read_bytes;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::uint64_t expiry_now = 1'700'000'000;  // the fixture's clock
// 3 x 3,600 s.
constexpr std::uint64_t expiry_three_hours = 10'800;

std::string expiry_file_name(std::uint64_t created_ts) {
  return "recording-" + std::to_string(created_ts) + ".wav";
}

// Takes the file name separately, so a test can store a name that does not match the creation time
// or is no recording name at all.
RecordingItem expiry_item(std::uint64_t id, std::uint64_t created_ts, std::string file_name) {
  return {id, created_ts, 30, std::move(file_name), StorageFormat::EncryptedV1, std::nullopt};
}
RecordingItem expiry_item(std::uint64_t id, std::uint64_t created_ts) {
  return expiry_item(id, created_ts, expiry_file_name(created_ts));
}

// Keeps the order of the store, since one test depends on where items are put back.
std::vector<std::uint64_t> expiry_ids(const RecordingStore& store) {
  std::vector<std::uint64_t> ids;
  for (const RecordingItem& item : store.items) ids.push_back(item.id);
  return ids;
}

class RecordingExpiryTest : public test::RecordHandleTest<RecordingStore> {
 protected:
  RecordingExpiryTest() : RecordHandleTest(recordings_store) {}

  // An empty optional stands for keeping recordings indefinitely; 0 is a real period that expires
  // whatever was created up to now.
  void set_retention(std::optional<std::uint64_t> period) {
    hooks.recording_retention_period.set([period] { return period; });
  }
  std::filesystem::path recordings_folder() const { return folder / "recordings"; }
  // A recording's audio, its content naming it.
  void write_recording(std::string_view file_name) {
    write_bytes(recordings_folder() / file_name, file_name);
  }
  bool has_recording(std::string_view file_name) const {
    return std::filesystem::exists(recordings_folder() / file_name);
  }

  // Expired at the clock's time: exactly three hours old (1) and older (3). Kept: a second short of
  // three hours (2) and stamped in the future (4).
  void fill_four_recordings() {
    // The boundary is inclusive: created at 1'699'989'200, item 1 is exactly 10,800 s old and
    // goes, while item 2 is 10,799 s old and stays. The counter of 7 differs from the number of
    // items, so a recount would be noticed.
    handle.fill(RecordingStore{
        {expiry_item(1, expiry_now - expiry_three_hours), expiry_item(2, expiry_now - expiry_three_hours + 1),
         expiry_item(3, expiry_now - 50'000), expiry_item(4, expiry_now + 60)},
        7,
        {1, 2, 3}});
    for (std::uint64_t created : {expiry_now - expiry_three_hours, expiry_now - expiry_three_hours + 1,
                                  expiry_now - 50'000, expiry_now + 60}) {
      write_recording(expiry_file_name(created));
    }
  }

  AppHooks hooks;
};

TEST_F(RecordingExpiryTest, AnUnfilledHandleTouchesNoFile) {
  // With a period of 0 the recording would count as expired, so only the unfilled handle protects
  // the file.
  set_retention(0);
  write_recording("recording-1.wav");
  sweep_expired_recordings(handle, clock, hooks);
  EXPECT_TRUE(has_recording("recording-1.wav"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RecordingExpiryTest, ASweepRemovesTheExpiredItemsThenDeletesExactlyTheirFiles) {
  fill_four_recordings();
  write_recording("notes.txt");
  // The identity is the file name without its ending behind "recording/", here
  // recording/recording-1699989200. Lock and notice under it belong to that one recording and must
  // go with its file.
  const std::string exact_identity = "recording/recording-" + std::to_string(expiry_now - expiry_three_hours);
  lock_store(exact_identity);
  add_store_notice(exact_identity, "encrypt failed: no key");
  set_retention(expiry_three_hours);

  sweep_expired_recordings(handle, clock, hooks);

  const RecordingStore stored = on_disk();
  // Memory and file must agree after the sweep, or a later save could bring the removed items
  // back.
  EXPECT_EQ(stored, in_memory());
  EXPECT_THAT(expiry_ids(stored), ElementsAre(2, 4));
  EXPECT_EQ(stored.lifetime_created, 7u) << "expiry lowers no counter";
  EXPECT_FALSE(has_recording(expiry_file_name(expiry_now - expiry_three_hours)));
  EXPECT_FALSE(has_recording(expiry_file_name(expiry_now - 50'000)));
  EXPECT_TRUE(has_recording(expiry_file_name(expiry_now - expiry_three_hours + 1)));
  EXPECT_TRUE(has_recording(expiry_file_name(expiry_now + 60)));
  EXPECT_TRUE(has_recording("notes.txt"));
  EXPECT_FALSE(is_store_locked(exact_identity));
  EXPECT_THAT(notices_of(exact_identity), IsEmpty());
}

TEST_F(RecordingExpiryTest, WithoutAPeriodNothingExpiresAndNothingIsWritten) {
  // Two ways to have no period: no hook is set, or the hook answers with an empty optional.
  for (const bool hook_set : {false, true}) {
    SCOPED_TRACE(hook_set ? "indefinite" : "hook unset");
    AppHooks own_hooks;
    if (hook_set) own_hooks.recording_retention_period.set([] { return std::optional<std::uint64_t>(); });
    StoreHandle<RecordingStore> recordings(recordings_store, test::current_record_data_folder);
    recordings.fill(RecordingStore{{expiry_item(1, 0)}, 1, {0}});
    write_recording("recording-0.wav");

    // The item was created at 0 and the clock stands at the largest value, so the age is as great
    // as it can be and would exceed almost any period.
    clock.set_unix_seconds(largest_u64);
    sweep_expired_recordings(recordings, clock, own_hooks);

    EXPECT_EQ(recordings.read([](const RecordingStore& store) { return store.items.size(); }), 1u);
    EXPECT_TRUE(has_recording("recording-0.wav"));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(RecordingExpiryTest, AFailedSaveDeletesNoFileAndTheNextSweepDoes) {
  fill_four_recordings();
  set_retention(expiry_three_hours);
  // A folder at this path cannot be replaced by the store's file, so the save fails while the
  // store in memory works as usual.
  std::filesystem::create_directories(path);  // a folder where recordings.json belongs

  sweep_expired_recordings(handle, clock, hooks);

  // Items 2 and 4 never left; 1 and 3 were taken out and then appended again, so the order differs
  // from the one filled in.
  EXPECT_THAT(expiry_ids(in_memory()), ElementsAre(2, 4, 1, 3)) << "put back at the end, in order";
  EXPECT_THAT(notices_of("recordings"),
              ElementsAre("couldn't persist expiry — deletion deferred to next sweep"));
  for (const std::uint64_t created : {expiry_now - expiry_three_hours, expiry_now - 50'000}) {
    EXPECT_TRUE(has_recording(expiry_file_name(created)));
  }

  // Clears the way for the save. The second sweep finds the same two items expired, saves, deletes
  // their files and also withdraws the notice.
  std::filesystem::remove(path);
  sweep_expired_recordings(handle, clock, hooks);
  EXPECT_THAT(expiry_ids(on_disk()), ElementsAre(2, 4));
  EXPECT_FALSE(has_recording(expiry_file_name(expiry_now - expiry_three_hours)));
  EXPECT_FALSE(has_recording(expiry_file_name(expiry_now - 50'000)));
  EXPECT_THAT(notices_of("recordings"), IsEmpty());
}

// A damaged or crafted store may name any path; the sweep forgets such an item but follows no name
// that is not a plain recording file name, not even one that leads back to another recording.
TEST_F(RecordingExpiryTest, AStoredNameThatIsNotARecordingFileNameIsNeverFollowed) {
  const std::filesystem::path outside = folder / "outside.wav";
  const std::filesystem::path absolute = folder / "elsewhere" / "recording-5.wav";
  write_bytes(outside, "keep");
  write_bytes(absolute, "keep");
  write_recording("recording-7.wav");
  // Items 1 to 4 date from 0 and expire. Their names lead to a parent folder, to an absolute path
  // and, twice by a detour, to recording-7.wav, the audio of item 5, which is still kept.
  // Following the third or fourth name would delete that recording.
  handle.fill(
      RecordingStore{{expiry_item(1, 0, "../outside.wav"), expiry_item(2, 0, absolute.string()),
                      expiry_item(3, 0, "../recordings/recording-7.wav"),
                      expiry_item(4, 0, "./recording-7.wav"), expiry_item(5, expiry_now, "recording-7.wav")},
                     5,
                     {}});
  set_retention(expiry_three_hours);

  sweep_expired_recordings(handle, clock, hooks);

  EXPECT_THAT(expiry_ids(on_disk()), ElementsAre(5));
  EXPECT_EQ(read_bytes(outside), "keep");
  EXPECT_EQ(read_bytes(absolute), "keep");
  EXPECT_TRUE(has_recording("recording-7.wav"));
}

TEST_F(RecordingExpiryTest, TheThreadSweepsOnePeriodAfterItStarts) {
  // Expires at the first sweep, not before: 300 s short of three hours at the start.
  handle.fill(RecordingStore{{expiry_item(1, expiry_now - expiry_three_hours + 300)}, 1, {}});
  write_recording(expiry_file_name(expiry_now - expiry_three_hours + 300));
  // The hook requests the stop while the first sweep asks for the period. That sweep still
  // finishes its work, and the thread then ends instead of sleeping again.
  std::stop_source stop;
  hooks.recording_retention_period.set([&] {
    stop.request_stop();
    return std::optional<std::uint64_t>(expiry_three_hours);
  });

  recording_expiry_thread(handle, clock, hooks, stop.get_token());

  // A single sleep of 300,000 ms before the sweep. It moves the clock by 300 s, so the item's age
  // grows from 10,500 to exactly 10,800 s and reaches the limit.
  EXPECT_EQ(clock.sleeps(), std::vector<std::uint64_t>{300'000});
  EXPECT_THAT(expiry_ids(on_disk()), IsEmpty());
  EXPECT_FALSE(has_recording(expiry_file_name(expiry_now - expiry_three_hours + 300)));
}

TEST_F(RecordingExpiryTest, ThePeriodIsTheRecordingSettingOfAFreshSnapshot) {
  Settings settings;
  settings.recording_retention = RecordingRetention::OneWeek;
  // Captures by reference, so the second call sees the changed setting; a period remembered from
  // the first call would fail the last check.
  const auto snapshot = [&] { return settings; };
  // One week is 7 x 86,400 s.
  EXPECT_EQ(recording_retention_period(snapshot), 604'800u);
  settings.recording_retention = RecordingRetention::Indefinite;
  EXPECT_EQ(recording_retention_period(snapshot), std::nullopt);
}

}  // namespace
}  // namespace nuvra
