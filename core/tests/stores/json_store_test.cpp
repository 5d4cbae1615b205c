/*
 * Takes one small record type through saving, opening and in-memory editing, using real files in a
 * temporary folder. The JsonStoreTest cases call the save and open functions directly, then look
 * at the bytes on disk, the lock state and the notices. The StoreHandleTest cases work through a
 * handle, which must be filled before use and which follows a folder function to find where to
 * save. Some cases leave their store locked when they end, so a new case must bring a store name
 * of its own.
 */
#include "core/stores/json_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/storage/failing_file_operations.h"
#include "core/tests/stores/store_notices.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::FailingFileOperations;
using test::notices_of;
using test::read_bytes;
using test::TemporaryFolder;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A small store of the usual shape: every key optional, a list that grows.
struct Tally {
  std::vector<std::uint64_t> items;
  // The reader falls back to the same text when the key is absent. The two must agree, or the file
  // `{}` would no longer open equal to `Tally{}`.
  std::string label = "none";
  friend bool operator==(const Tally&, const Tally&) = default;
};

Tally default_tally() { return {}; }

[[nodiscard]] std::expected<std::string, JsonError> serialize_tally(const Tally& tally) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // An ordered_json object keeps insertion order, so these two assignments fix the key order in
  // the file. The round-trip test compares the exact text and fails if they are swapped.
  json["items"] = tally.items;
  json["label"] = tally.label;
  // A non-finite number has no JSON text: stands for a record that cannot be serialised.
  if (tally.label == "unwritable") json["label"] = std::nan("");
  return write_json_pretty(json);
}

// An absent key takes its default and an unknown key is passed over. The reads hand back plain
// values, and an error, such as a negative number among the items, comes out of `finish`.
[[nodiscard]] std::expected<Tally, JsonError> read_tally(const JsonNode& node) {
  JsonRecordReader fields(node);
  Tally tally;
  tally.items = fields.defaulted("items", read_array_of(read_u64), {});
  tally.label = fields.defaulted("label", read_string, std::string("none"));
  return fields.finish(std::move(tally));
}

[[nodiscard]] std::expected<Tally, JsonError> deserialize_tally(std::string_view text) {
  return read_json_text(text, read_tally);
}

// Each test names its store after itself: the locked and notice sets are process-wide.
JsonStore<Tally> tally_store(std::string_view name) {
  return {name, "tally.json", default_tally, serialize_tally, deserialize_tally};
}

// Reads the file below the JSON layer, so a test can compare the exact text that was sealed.
// EXPECT is used because gtest's ASSERT macros cannot return from a function with a result. The
// text is copied into a string because the view points into `loaded`, which ends with this
// function.
std::string plaintext_of(std::string_view name, const std::filesystem::path& path) {
  const LoadedStore loaded = load_encrypted_store(path, name);
  EXPECT_EQ(loaded.status, StoreLoadStatus::Decrypted);
  return std::string(as_text_view(loaded.content));
}

class JsonStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_test_data_key(); }
  TemporaryFolder folder;
  // Initialised from `folder`, so it must stay declared after it: members are initialised in
  // declaration order.
  std::filesystem::path path = folder / "tally.json";
};

TEST_F(JsonStoreTest, SavedRecordOpensBackAndIsStoredPrettyPrinted) {
  const auto store = tally_store("js-roundtrip");
  const Tally tally{{1, 2}, "two"};
  ASSERT_TRUE(save_json_store(store, tally, path));
  // Compares the stored text itself, which an open could not do: the reader would accept any
  // spacing or key order.
  EXPECT_EQ(plaintext_of(store.name, path),
            "{\n  \"items\": [\n    1,\n    2\n  ],\n  \"label\": \"two\"\n}");
  EXPECT_EQ(open_json_store(store, path), tally);
  // A file that does not exist is no error: the store opens with its default record.
  EXPECT_EQ(open_json_store(store, folder / "missing.json"), Tally{});
}

TEST_F(JsonStoreTest, LegacyPlainTextIsSealedAtOnceWithTheSameContent) {
  const auto store = tally_store("js-legacy");
  write_bytes(path, R"({"label": "kept", "items": [5], "unknown": {"any": [1]}})");

  EXPECT_EQ(open_json_store(store, path), (Tally{{5}, "kept"}));
  EXPECT_EQ(is_encrypted_store_file(path), true);
  // The first open replaced the plain text with a sealed file, so this second one takes the
  // decryption path and must give the same record.
  EXPECT_EQ(open_json_store(store, path), (Tally{{5}, "kept"}));

  // Puts plain text back over the sealed file, so the next open meets a legacy file again.
  write_bytes(path, "{}");
  EXPECT_EQ(open_json_store(store, path), Tally{});
  EXPECT_EQ(is_encrypted_store_file(path), true) << "an empty object is a valid record with every default";
  EXPECT_FALSE(is_store_locked(store.name));
}

TEST_F(JsonStoreTest, LegacyRecordIsUsedEvenWhenSealingItFails) {
  const auto store = tally_store("js-legacy-unsaved");
  write_bytes(path, R"({"label": "kept"})");
  // Failing at the rename means the new content never takes the place of the old file, so the
  // legacy bytes must still be there afterwards. The error code given here is what the notice
  // words as "storage full".
  FailingFileOperations files(FailingFileOperations::Step::Rename, std::errc::no_space_on_device);

  EXPECT_EQ(open_json_store(store, path, files).label, "kept");
  EXPECT_EQ(read_bytes(path), R"({"label": "kept"})");
  EXPECT_THAT(notices_of(store.name), ElementsAre("write failed: storage full"));
}

// Zero bytes are treated differently from `{}`: both open with the defaults, but `{}` is sealed as
// a valid record while the empty file is left as it is, with no lock and no notice.
TEST_F(JsonStoreTest, EmptyLegacyFileOpensWithDefaultsUnlockedAndIsNotRewritten) {
  const auto store = tally_store("js-empty");
  write_bytes(path, "");
  EXPECT_EQ(open_json_store(store, path), Tally{});
  EXPECT_EQ(read_bytes(path), "");
  EXPECT_FALSE(is_store_locked(store.name));
  EXPECT_THAT(notices_of(store.name), IsEmpty());
}

// Content the program cannot parse may still be the user's data: the store opens with its defaults
// but is locked, so that the next change does not overwrite the file.
TEST_F(JsonStoreTest, UnparsableContentLocksTheStoreAndKeepsTheFile) {
  // The texts fail for three different reasons: a repeated key, a negative number where an
  // unsigned one is read, and extra text after a complete object.
  const struct {
    std::string name;
    bool sealed;
    std::string text;
  } cases[] = {
      {"js-bad-legacy", false, R"({"items": [1], "items": [2]})"},
      {"js-bad-sealed", true, R"({"items": [-1]})"},
      {"js-bad-trailing", true, R"({} x)"},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.name);
    const auto store = tally_store(bad.name);
    // A sealed case is encrypted properly, so decryption succeeds and only the parsing can fail.
    // It bypasses `save_json_store`, which could not produce such text from a Tally.
    if (bad.sealed) {
      ASSERT_TRUE(save_store_encrypted(path, store.name, as_byte_view(bad.text)));
    } else {
      write_bytes(path, bad.text);
    }
    // Taken after the setup, so for a sealed case this is the encrypted form, and the last check
    // compares the file byte for byte.
    const std::string before = read_bytes(path);

    EXPECT_EQ(open_json_store(store, path), Tally{});

    EXPECT_TRUE(is_store_locked(store.name));
    const auto notices = notices_of(store.name);
    // ASSERT, because `notices[0]` below would read past the end of an empty list.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], StartsWith("could not parse stored data: "));
    // The lock set by the open must make this save fail, although the new record itself is
    // perfectly valid.
    EXPECT_FALSE(save_json_store(store, Tally{{9}, "new"}, path));
    EXPECT_EQ(read_bytes(path), before);
  }
}

// Serialising fails before the file is touched, so none is created. The caller learns of it from
// the returned error alone; unlike a failed write, it records no notice.
TEST_F(JsonStoreTest, ARecordWithoutJsonTextWritesNothing) {
  const auto store = tally_store("js-unwritable");
  const auto saved = save_json_store(store, Tally{{}, "unwritable"}, path);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind, StoreError::Unserializable);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_THAT(notices_of(store.name), IsEmpty());
}

// The handle's data folder, changed by the tests between saves.
std::filesystem::path handle_data_folder;
std::filesystem::path current_handle_data_folder() { return handle_data_folder; }

class StoreHandleTest : public JsonStoreTest {
 protected:
  void SetUp() override {
    JsonStoreTest::SetUp();
    // Only names the folder and does not create it. A successful save has to create it, and the
    // unfilled-handle test checks that it stays absent.
    handle_data_folder = folder / "data";
  }
};

TEST_F(StoreHandleTest, AnUnfilledHandleAnswersNotInitialized) {
  const auto store = tally_store("hs-notes");
  StoreHandle<Tally> handle(store, current_handle_data_folder);
  EXPECT_FALSE(handle.is_initialized());
  // The braced list needs one type for all its elements. The read callback returns nothing, which
  // gives its result the same type as those of `update` and `persist`.
  for (const auto& result :
       {handle.update([](Tally&) {}), handle.persist(), handle.read([](const Tally&) {})}) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, StoreError::NotInitialized);
    EXPECT_EQ(result.error().text, "hs-notes store is not initialized");
  }
  EXPECT_FALSE(std::filesystem::exists(handle_data_folder));
}

TEST_F(StoreHandleTest, EachChangeIsSavedToTheDataFolderAsItIsAtThatMoment) {
  const auto store = tally_store("hs-save");
  StoreHandle<Tally> handle(store, current_handle_data_folder);
  handle.fill(Tally{{1}, "one"});

  ASSERT_TRUE(handle.update([](Tally& tally) { tally.items.push_back(2); }));
  EXPECT_EQ(open_json_store(store, folder / "data" / "tally.json"), (Tally{{1, 2}, "one"}));

  // The handle is not told of the move. The next update must look the folder up again and write
  // the whole record there, including the items saved earlier to the old place.
  handle_data_folder = folder / "moved";
  ASSERT_TRUE(handle.update([](Tally& tally) { tally.label = "moved"; }));
  EXPECT_EQ(open_json_store(store, folder / "moved" / "tally.json"), (Tally{{1, 2}, "moved"}));
  // Comparing a result with a plain value is also false when the result holds an error, so a
  // failed read would not slip through.
  EXPECT_EQ(handle.read([](const Tally& tally) { return tally.label; }), "moved");
}

TEST_F(StoreHandleTest, AFailedSaveKeepsTheChangeAndALaterSaveWritesItAll) {
  const auto store = tally_store("hs-failed");
  StoreHandle<Tally> handle(store, current_handle_data_folder);
  handle.fill(Tally{});
  // A plain file now occupies the data folder's path, so the folder cannot be created and the save
  // fails.
  write_bytes(folder / "data", "a file where the folder should be");

  const auto saved = handle.update([](Tally& tally) { tally.items.push_back(7); });

  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind, StoreError::WriteFailed);
  EXPECT_THAT(notices_of(store.name), ElementsAre(StartsWith("write failed: ")));
  // The failed save does not roll back: the 7 stays in memory, ready for a later save.
  EXPECT_EQ(handle.read([](const Tally& tally) { return tally.items; }), std::vector<std::uint64_t>{7});

  // With the obstacle gone, `persist` writes the record without a new change, and the successful
  // save also clears the earlier write-failure notice.
  std::filesystem::remove(folder / "data");
  ASSERT_TRUE(handle.persist());
  EXPECT_EQ(open_json_store(store, folder / "data" / "tally.json").items, std::vector<std::uint64_t>{7});
  EXPECT_THAT(notices_of(store.name), IsEmpty());
}

TEST_F(StoreHandleTest, AccessLetsTheCallerTakeAChangeBackAfterAFailedSave) {
  const auto store = tally_store("hs-putback");
  StoreHandle<Tally> handle(store, current_handle_data_folder);
  handle.fill(Tally{{1}, "one"});
  // The lock makes the save below fail without any disk error.
  lock_store(store.name);
  {
    auto access = handle.access();
    ASSERT_TRUE(access);
    access->record().items.push_back(2);
    const auto saved = access->save();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().text, "hs-putback is locked pending storage-key resolution");
    // `save` leaves the record as edited, so the caller undoes its own change, through the same
    // access: {1, 2} goes back to {1}. The access then ends with this block, before the handle is
    // read again.
    access->record().items.pop_back();
  }
  EXPECT_EQ(handle.read([](const Tally& tally) { return tally; }), (Tally{{1}, "one"}));
}

TEST_F(StoreHandleTest, ChangesFromManyThreadsAreAllKeptAndTheFileHoldsTheLast) {
  const auto store = tally_store("hs-threads");
  StoreHandle<Tally> handle(store, current_handle_data_folder);
  handle.fill(Tally{});
  std::vector<std::thread> threads;
  for (std::uint64_t thread = 0; thread < 4; ++thread) {
    // `thread` is captured by value because the loop changes it while earlier threads are still
    // running. The handle is captured by reference and outlives them, as all are joined below.
    threads.emplace_back([&handle, thread] {
      for (std::uint64_t i = 0; i < 10; ++i) {
        // Every pushed value is distinct, from 0 to 309 (3 * 100 + 9), so no two updates add the
        // same item.
        EXPECT_TRUE(handle.update([&](Tally& tally) { tally.items.push_back(thread * 100 + i); }));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  const Tally in_memory = handle.read([](const Tally& tally) { return tally; }).value();
  // 4 threads with 10 updates each: a lost update would leave fewer than 40 items.
  EXPECT_EQ(in_memory.items.size(), 40u);
  // Would fail if an older state of the record were written to the file after a newer one.
  EXPECT_EQ(open_json_store(store, folder / "data" / "tally.json"), in_memory);
}

// gtest runs the block in a child process, which must end with EXIT_FAILURE and print the message
// to standard error; the test process itself carries on.
TEST(StoreHandleDeathTest, FillingTwiceIsAProgrammingError) {
  static const JsonStore<Tally> store = tally_store("twice");
  EXPECT_EXIT(
      {
        StoreHandle<Tally> handle(store);
        handle.fill(Tally{});
        handle.fill(Tally{});
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "twice store filled twice");
}

}  // namespace
}  // namespace nuvra
