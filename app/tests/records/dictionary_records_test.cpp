/*
 * Tests the dictionary's add, update, remove and snapshot calls on a store handle, in memory and
 * on disk. Names are matched without regard to ASCII case, and entries that meet under one name
 * are merged. An add writes the file even if it changes nothing, whereas update and remove write
 * only when they find their entry, so the tests compare raw file bytes to tell a write from no
 * write.
 */
#include "app/records/dictionary_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/records/record_handle_test.h"
#include "core/stores/store_status.h"

namespace nuvra {
namespace {

using ::testing::IsEmpty;

// Entries added through upsert_dictionary_entry are expected to carry the Manual source, so the
// expected stores are built with it.
DictionaryEntry manual_correction(std::string correct, std::vector<std::string> mishears) {
  return {std::move(correct), std::move(mishears), DictionarySource::Manual};
}

class DictionaryRecordsTest : public test::RecordHandleTest<DictionaryStore> {
 protected:
  DictionaryRecordsTest() : RecordHandleTest(dictionary_store) {}
  const std::vector<std::string> heard{"nueva", "new vra"};
};

TEST_F(DictionaryRecordsTest, AnUnfilledStoreChangesNothing) {
  upsert_dictionary_entry(handle, "Nuvra", heard);
  EXPECT_FALSE(remove_dictionary_entry(handle, "Nuvra"));
  EXPECT_FALSE(update_dictionary_entry(handle, "Nuvra", "Nuvra", heard));
  EXPECT_THAT(snapshot_dictionary(handle), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DictionaryRecordsTest, AnAddIsSavedEvenWhenItAddsNothing) {
  handle.fill(DictionaryStore{});
  upsert_dictionary_entry(handle, "Nuvra", heard);
  const DictionaryStore added{{manual_correction("Nuvra", heard)}};
  EXPECT_EQ(on_disk(), added);

  const std::string before = file_bytes();
  // Both the name and "NUEVA" are already known apart from case, so the entry stays as it was. The
  // bytes still differ, because writing equal content again gives a different file.
  upsert_dictionary_entry(handle, "NUVRA", std::vector<std::string>{"NUEVA"});
  EXPECT_NE(file_bytes(), before);
  EXPECT_EQ(on_disk(), added);
  EXPECT_EQ(snapshot_dictionary(handle), added.entries);
}

TEST_F(DictionaryRecordsTest, RemoveAndUpdateSaveOnlyWhatTheyFound) {
  handle.fill(DictionaryStore{{manual_correction("Kira", {"keira"}), manual_correction("Jira", {"gira"})}});
  // Filling the handle is not relied on to write a file; this add changes no entry but saves,
  // which gives the byte comparison its starting point.
  upsert_dictionary_entry(handle, "Kira", std::vector<std::string>{});
  const std::string before = file_bytes();

  EXPECT_FALSE(remove_dictionary_entry(handle, "Lira"));
  EXPECT_FALSE(update_dictionary_entry(handle, "Lira", "Jira", heard));
  EXPECT_EQ(file_bytes(), before);

  // Renaming "Kira" to "JIRA" runs into the existing "Jira". The two become one entry that keeps
  // the spelling "Jira" and joins the mishears: "gira" first, then "keira".
  EXPECT_TRUE(update_dictionary_entry(handle, "kira", "JIRA", std::vector<std::string>{"keira"}));
  EXPECT_EQ(on_disk(), (DictionaryStore{{manual_correction("Jira", {"gira", "keira"})}}));
  EXPECT_TRUE(remove_dictionary_entry(handle, "jira"));
  EXPECT_EQ(on_disk(), DictionaryStore{});
}

TEST_F(DictionaryRecordsTest, AFailedSaveKeepsTheChangeInMemory) {
  handle.fill(DictionaryStore{});
  lock_store("dictionary");
  upsert_dictionary_entry(handle, "Nuvra", heard);
  EXPECT_EQ(snapshot_dictionary(handle), std::vector{manual_correction("Nuvra", heard)});
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace nuvra
