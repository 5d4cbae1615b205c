/*
 * Tests the recordings store in memory, as JSON, as a file, and in the step from a stored file
 * name to a path on disk. The helpers build items and stores with fixed counters, so a test can
 * tell whether an operation left them alone. Reading JSON forgives absent optional keys and
 * unknown ones but refuses a wrong value, and one bad item costs the whole store. A stored name
 * becomes a path when it has the form of a recording file name, and the identity made from that
 * name selects the mutex for the file.
 */
#include "core/documents/recording_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/documents/recording_files.h"
#include "core/stores/store_arithmetic.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::uint64_t t = 1'700'000'000;

// The file name comes from created_ts and not from the id, so items made with the same time share
// one name. That does no harm here, as no file is opened through these items.
RecordingItem item(std::uint64_t id, std::uint64_t created_ts = t,
                   StorageFormat format = StorageFormat::Legacy) {
  return {id, created_ts, 42, "recording-" + std::to_string(created_ts) + ".wav", format, std::nullopt};
}

// The count of 9 and the two log entries do not follow from the items, so an operation that
// recomputed them from the list would be caught.
RecordingStore store_of(std::vector<RecordingItem> items) { return {std::move(items), 9, {t - 1, t}}; }

std::vector<std::uint64_t> ids_of(const std::vector<RecordingItem>& items) {
  std::vector<std::uint64_t> ids;
  for (const RecordingItem& each : items) ids.push_back(each.id);
  return ids;
}

TEST(PruneExpiredRecordings, MovesOutExpiredItemsInOrderAndKeepsTheCounters) {
  struct Case {
    const char* name;
    std::uint64_t now;
    // With nullopt nothing expires, even when now is the largest 64-bit value.
    std::optional<std::uint64_t> retention;
    std::vector<std::uint64_t> pruned;
    std::vector<std::uint64_t> kept;
  };
  // A at t, B at t - 20,000, C at t + 5,000, D stamped so late its expiry lies beyond 64 bits.
  const Case cases[] = {
      {"a second before B's expiry", t - 20'000 + 10'799, 10'800, {}, {1, 2, 3, 4}},
      {"exactly at B's expiry", t - 20'000 + 10'800, 10'800, {2}, {1, 3, 4}},
      {"A and B", t + 10'800, 10'800, {1, 2}, {3, 4}},
      {"all but the one that never expires", largest_u64, 10'800, {1, 2, 3}, {4}},
      {"no retention", largest_u64, std::nullopt, {}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingStore store =
        store_of({item(1), item(2, t - 20'000), item(3, t + 5'000), item(4, largest_u64 - 5)});
    // An item expires once now reaches created_ts + retention. B's expiry is t - 20,000 + 10,800 =
    // t - 9,200: one second earlier it stays, at that second it goes. C lasts until t + 15,800 and
    // so survives the case at t + 10,800. For D the sum would wrap round to 10,794 and look long
    // past, so an overflowing expiry has to count as not reached.
    EXPECT_EQ(ids_of(prune_expired_recordings(store, c.now, c.retention)), c.pruned);
    EXPECT_EQ(ids_of(store.items), c.kept);
    EXPECT_EQ(store.lifetime_created, 9u);
    // Pruning removes items but not the record of their creation, so the log and the lifetime
    // count stay as they were.
    EXPECT_THAT(store.creation_log, ElementsAre(t - 1, t));
  }

  RecordingStore empty;
  EXPECT_THAT(prune_expired_recordings(empty, t, 0), IsEmpty());
}

TEST(RecordingItemOperations, TakePushAndMarkActOnTheFirstItemWithTheId) {
  RecordingStore store = store_of({item(1), item(2), item(3)});
  const std::optional<RecordingItem> taken = take_recording_item(store, 2);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, item(2));
  // The first take removed the item, so a second one with the same id finds nothing.
  EXPECT_EQ(take_recording_item(store, 2), std::nullopt);
  // A pushed item goes to the end and not back to its old place, which gives 1, 3, 2. The lifetime
  // count stays at 9, because putting an item back is not a new recording.
  push_recording_item(store, *taken);
  EXPECT_THAT(ids_of(store.items), ElementsAre(1, 3, 2));
  EXPECT_EQ(store.lifetime_created, 9u);

  EXPECT_TRUE(mark_recording_encrypted(store, 3));
  // After the take and the push, id 3 stands at index 1.
  EXPECT_EQ(store.items[1].storage_format, StorageFormat::EncryptedV1);
  // The result tells whether something changed: an item that is already encrypted gives false,
  // just as an unknown id does.
  EXPECT_FALSE(mark_recording_encrypted(store, 3));
  EXPECT_FALSE(mark_recording_encrypted(store, 7));

  // Two items share id 5 and the first is already encrypted. The search stops there and returns
  // false, so the second stays Legacy.
  RecordingStore twice = store_of({item(5, t, StorageFormat::EncryptedV1), item(5)});
  EXPECT_FALSE(mark_recording_encrypted(twice, 5));
  EXPECT_EQ(twice.items[1].storage_format, StorageFormat::Legacy);

  RecordingStore empty;
  EXPECT_EQ(take_recording_item(empty, 0), std::nullopt);
  EXPECT_FALSE(mark_recording_encrypted(empty, 0));
}

TEST(RecordingStoreJson, WritesEveryKeyInOrderAndReadsBack) {
  RecordingStore store = store_of({item(3, t, StorageFormat::EncryptedV1)});
  store.items[0].transcript = "hola";
  const std::string text = serialize_recording_store(store).value();
  // The whole text is compared, so key order and the indentation of two spaces are part of what is
  // checked. Changing either in the serializer breaks this test.
  EXPECT_EQ(text, R"({
  "items": [
    {
      "id": 3,
      "created_ts": 1700000000,
      "duration_secs": 42,
      "file_name": "recording-1700000000.wav",
      "storage_format": "EncryptedV1",
      "transcript": "hola"
    }
  ],
  "lifetime_created": 9,
  "creation_log": [
    1699999999,
    1700000000
  ]
})");
  EXPECT_EQ(deserialize_recording_store(text).value(), store);
  // Empty lists are written as [] on one line, and the counters appear even when they are zero.
  EXPECT_EQ(serialize_recording_store(RecordingStore{}).value(),
            "{\n  \"items\": [],\n  \"lifetime_created\": 0,\n  \"creation_log\": []\n}");
}

TEST(RecordingStoreJson, ReadsDefaultsAndRefusesBadValues) {
  EXPECT_EQ(deserialize_recording_store("{}").value(), RecordingStore{});
  // 4294967295 is the largest 32-bit value and still reads; 4294967296 is among the refused texts
  // below. The unknown keys x and y do no harm.
  const RecordingStore defaults =
      deserialize_recording_store(R"({"items": [{"id": 1, "created_ts": 2, "duration_secs": 4294967295,
                                     "file_name": "recording-2.wav", "transcript": null, "x": 1}], "y": 2})")
          .value();
  EXPECT_EQ(
      defaults,
      (RecordingStore{{{1, 2, 4294967295u, "recording-2.wav", StorageFormat::Legacy, std::nullopt}}, 0, {}}));
  // Defaults are written out in full. The bare letter x can be searched for because no key or
  // value in this output contains it.
  EXPECT_THAT(serialize_recording_store(defaults).value(),
              ::testing::AllOf(::testing::HasSubstr(R"("storage_format": "Legacy")"),
                               ::testing::HasSubstr(R"("transcript": null)"),
                               ::testing::Not(::testing::HasSubstr("x"))));

  // An absent storage_format reads as Legacy, but null or a different case is refused. A null
  // transcript is fine, whereas null for a list, a counter or a file name is not. The duration has
  // no default, so leaving it out fails the text.
  const char* refused[] = {
      R"({"items": null})",
      R"({"lifetime_created": null})",
      R"({"creation_log": [null]})",
      R"({"items": [{"id": 1, "created_ts": 2, "file_name": "f"}]})",
      R"({"items": [{"id": 1, "created_ts": 2, "duration_secs": 4294967296, "file_name": "f"}]})",
      R"({"items": [{"id": 1, "created_ts": 2, "duration_secs": 3, "file_name": "f", "storage_format": "legacy"}]})",
      R"({"items": [{"id": 1, "created_ts": 2, "duration_secs": 3, "file_name": "f", "storage_format": null}]})",
      R"({"items": [{"id": 1, "created_ts": 2, "duration_secs": 3, "file_name": null}]})",
      R"({"items": [{"id": 1, "created_ts": -2, "duration_secs": 3, "file_name": "f"}]})",
  };
  for (const char* text : refused) EXPECT_FALSE(deserialize_recording_store(text)) << text;
}

class RecordingStoreFile : public test::StoreFileTest {
 protected:
  RecordingStoreFile() : StoreFileTest("recordings", "recordings.json") {}
};

TEST_F(RecordingStoreFile, SavedStoreOpensBackAndOneBadItemEmptiesTheStore) {
  const RecordingStore store = store_of({item(1), item(2, t + 1, StorageFormat::EncryptedV1)});
  ASSERT_TRUE(save_recordings_store(store, path));
  EXPECT_EQ(open_recordings_store(path), store);

  // The second item lacks duration_secs. The sound first item and the lifetime count are dropped
  // with it: the result is an empty store and not a partial one.
  write_bytes(path, R"({"items": [{"id": 1, "created_ts": 2, "duration_secs": 3, "file_name": "f"},
                                  {"id": 2, "created_ts": 2, "file_name": "f"}], "lifetime_created": 2})");
  EXPECT_EQ(open_recordings_store(path), RecordingStore{});
}

TEST(RecordingFileNames, OnlyTheProgramsOwnNamesAreRecordingFiles) {
  // One or more digits are enough, and leading zeros are accepted.
  for (const char* name : {"recording-0.wav", "recording-1700000000.wav", "recording-007.wav"}) {
    EXPECT_TRUE(is_recording_file_name(name)) << name;
  }
  // The whole name has to fit, with case respected: extra characters before, between or after the
  // parts turn it down, as does a missing number.
  for (const char* name : {"recording-.wav", "recording-12a.wav", "recording-1.WAV", "Recording-1.wav",
                           "recording-1.wav.tmp", ".recording-1.wav", "recording--1.wav", "recording-1 .wav",
                           "recording-1/.wav", "../recording-1.wav", "recording-1.wav/", "", "recording-1"}) {
    EXPECT_FALSE(is_recording_file_name(name)) << name;
  }
}

TEST(RecordingFileNames, AStoredNameLeadsToAFileOnlyWhenItIsARecordingFileName) {
  const std::filesystem::path folder = "/data/recordings";
  EXPECT_EQ(stored_recording_path(folder, "recording-5.wav"), folder / "recording-5.wav");
  // A valid beginning is not enough: "recording-5.wav/../../x" starts with a good name and still
  // gives nullopt, so the caller gets no path that could lead out of the folder.
  for (const char* name : {"../canvas.json", "/etc/passwd", "recording-5.wav/../../x", "sub/recording-5.wav",
                           "", ".", "..", "recording-5.wav\n", "settings.json"}) {
    EXPECT_EQ(stored_recording_path(folder, name), std::nullopt) << name;
  }
}

TEST(RecordingFileNames, IdentityDropsTheWavEnding) {
  EXPECT_EQ(recording_identity("recording-1700000000.wav"), "recording/recording-1700000000");
  // Repeated endings are all dropped, so "recording-1.wav.wav" and "recording-1.wav" share one
  // identity. Another ending, as in "take.mp3", stays.
  EXPECT_EQ(recording_identity("recording-1.wav.wav"), "recording/recording-1");
  EXPECT_EQ(recording_identity("take.mp3"), "recording/take.mp3");
  // Compares addresses: callers with the same identity must get the same mutex object, or they
  // would not exclude one another.
  EXPECT_EQ(&recording_file_mutex("recording/recording-1"), &recording_file_mutex("recording/recording-1"));
  EXPECT_NE(&recording_file_mutex("recording/recording-1"), &recording_file_mutex("recording/recording-2"));
}

TEST(RecordingsStoreRoundTrip, KeepsEveryField) {
  test::expect_store_round_trip(
      recordings_store, RecordingStore{.items = {RecordingItem{.id = 8,
                                                               .created_ts = 1'700'000'000,
                                                               .duration_secs = 95,
                                                               .file_name = "recording-1700000000.wav",
                                                               .storage_format = StorageFormat::EncryptedV1,
                                                               .transcript = "meeting notes"}},
                                       .lifetime_created = 2,
                                       .creation_log = {1'700'000'000}});
}

}  // namespace
}  // namespace nuvra
