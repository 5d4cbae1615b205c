/*
 * Checks that resetting a locked store replaces its file and its in-memory record with the default
 * and unlocks it, and that a refused or failed reset keeps the old data. Most cases start from a
 * store made to look damaged, then call the reset with or without a cleanup step, which runs
 * before the file is replaced. The handle, the lock and the notices are tied together by one store
 * name, which the base fixture cleans before and after each test.
 */
#include "core/stores/store_reset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_notices.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::notices_of;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

struct Marks {
  std::vector<std::uint64_t> items;
  friend bool operator==(const Marks&, const Marks&) = default;
};

Marks default_marks() { return {}; }

[[nodiscard]] std::expected<std::string, JsonError> serialize_marks(const Marks& marks) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["items"] = marks.items;
  return write_json_pretty(json);
}

[[nodiscard]] std::expected<Marks, JsonError> deserialize_marks(std::string_view text) {
  return read_json_text(text, [](const JsonNode& node) -> std::expected<Marks, JsonError> {
    JsonRecordReader fields(node);
    Marks marks;
    marks.items = fields.defaulted("items", read_array_of(read_u64), {});
    return fields.finish(std::move(marks));
  });
}

constexpr JsonStore<Marks> marks_store{"reset-marks", "marks.json", default_marks, serialize_marks,
                                       deserialize_marks};

std::filesystem::path marks_data_folder;
// Read afresh when the handle saves, so a test can redirect a handle that already exists by
// assigning the global.
std::filesystem::path current_marks_data_folder() { return marks_data_folder; }

class StoreResetTest : public test::StoreFileTest {
 protected:
  StoreResetTest() : StoreFileTest("reset-marks", "marks.json") {}

  void SetUp() override {
    StoreFileTest::SetUp();
    // The handle writes marks.json inside this folder, which makes `path` the very file it saves
    // to.
    marks_data_folder = folder.path();
  }

  // A locked store whose file holds what the current key cannot open, running on its default.
  void fill_as_damaged() {
    test::write_bytes(path, "sealed with a lost key");
    // A non-empty record, so a test can tell whether the reset replaced it with the empty default
    // or left it alone.
    handle.fill(Marks{{4, 5}});
    lock_store("reset-marks");
    add_store_notice("reset-marks", "decryption failed");
  }

  // `value()` throws if the handle was never filled, so call this only after a fill.
  Marks in_memory() {
    return handle.read([](const Marks& marks) { return marks; }).value();
  }

  // Constructed before SetUp assigns `marks_data_folder`, so it depends on the folder being looked
  // up later, at the time of a save.
  StoreHandle<Marks> handle{marks_store, current_marks_data_folder};
};

TEST_F(StoreResetTest, ALockedStoreGetsAFreshFileAndIsUnlocked) {
  fill_as_damaged();

  ASSERT_TRUE(reset_locked_store(handle));

  EXPECT_FALSE(is_store_locked("reset-marks"));
  EXPECT_THAT(notices_of("reset-marks"), IsEmpty());
  EXPECT_EQ(in_memory(), Marks{});
  // Opens the new file from disk, which shows it can be decrypted and parsed. An open can itself
  // lock a store, hence the second lock check after it.
  EXPECT_EQ(open_json_store(marks_store, path), Marks{});
  EXPECT_FALSE(is_store_locked("reset-marks"));
}

TEST_F(StoreResetTest, RefusalsChangeNothing) {
  StoreHandle<Marks> unfilled{marks_store, current_marks_data_folder};
  // The store is locked, so the unfilled handle is the only ground left for refusing.
  lock_store("reset-marks");
  auto result = reset_locked_store(unfilled);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "reset-marks store is not initialized");

  // Now the reverse: a filled handle on an unlocked store. Neither the file nor the record may
  // change, since a reset would discard data that is still in use.
  unlock_store("reset-marks");
  handle.fill(Marks{{1}});
  test::write_bytes(path, "untouched");
  result = reset_locked_store(handle);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "store is not locked");
  EXPECT_EQ(test::read_bytes(path), "untouched");
  EXPECT_EQ(in_memory(), Marks{{1}});
}

TEST_F(StoreResetTest, AFailedSaveLocksTheStoreAgainWithANotice) {
  fill_as_damaged();
  marks_data_folder = path;  // a file where the data folder should be

  const auto result = reset_locked_store(handle);

  ASSERT_FALSE(result);
  EXPECT_TRUE(is_store_locked("reset-marks"));
  // The failure is recorded twice, first by the save and then by the reset, and the original load
  // notice stays in front of them.
  EXPECT_THAT(notices_of("reset-marks"), ElementsAre("decryption failed", StartsWith("write failed: "),
                                                     "reset failed: " + result.error()));
  // The record from before the reset is back in memory, not the empty default that was to be
  // saved.
  EXPECT_EQ(in_memory(), (Marks{{4, 5}}));
  EXPECT_EQ(test::read_bytes(path), "sealed with a lost key");
}

TEST_F(StoreResetTest, AFailedCleanupKeepsTheStoreLockedAndItsFile) {
  fill_as_damaged();

  // The cleanup fails, so the reset must stop before it writes. Its error text reaches the caller
  // unchanged, while the notice puts a prefix before it.
  const auto result = reset_locked_store(
      handle, [] { return std::expected<void, std::string>(std::unexpect, "cannot delete 3.pdf"); });

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "cannot delete 3.pdf");
  EXPECT_TRUE(is_store_locked("reset-marks"));
  EXPECT_THAT(notices_of("reset-marks"),
              ElementsAre("decryption failed", "reset cleanup failed: cannot delete 3.pdf"));
  EXPECT_EQ(test::read_bytes(path), "sealed with a lost key");
}

// The store is locked when the reset begins, so a single check at the start would pass. The lock
// has to be checked again after the cleanup, or the file would be overwritten although the store
// had been released.
TEST_F(StoreResetTest, AStoreUnlockedDuringTheCleanupIsNotOverwritten) {
  fill_as_damaged();

  const auto result = reset_locked_store(handle, [] {
    unlock_store("reset-marks");
    return std::expected<void, std::string>{};
  });

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "store is not locked");
  EXPECT_EQ(test::read_bytes(path), "sealed with a lost key");
}

TEST(StoreNotLockedText, TheStoresWhoseResetNamesItselfSayTheirName) {
  for (const std::string_view name : {"settings", "recordings", "templates", "documents"}) {
    EXPECT_EQ(store_not_locked_text(name), std::string(name) + " is not locked");
  }
  // "Settings" is here because the match is case-sensitive: only the lower-case name gets a text
  // of its own.
  for (const std::string_view name : {"notes", "tasks", "stats", "snippets", "cloud_history", "Settings"}) {
    EXPECT_EQ(store_not_locked_text(name), "store is not locked") << name;
  }
}

}  // namespace
}  // namespace nuvra
