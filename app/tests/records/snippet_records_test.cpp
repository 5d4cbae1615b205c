/*
 * Checks the snippet functions over a store handle: changing entries, saving them and expanding
 * text with them. A handle must be filled first; until then changes are dropped and text passes
 * through unchanged. After that each successful change goes to memory and to disk, and a failed
 * save leaves the change in memory for a later persist.
 */
#include "app/records/snippet_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/tests/records/record_handle_test.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_notices.h"

namespace nuvra {
namespace {

using ::testing::IsEmpty;

class SnippetRecordsTest : public test::RecordHandleTest<SnippetStore> {
 protected:
  SnippetRecordsTest() : RecordHandleTest(snippets_store) {}
};

// Only persisting reports the missing store as an error; the other calls answer false, an empty
// list or the text they were given.
TEST_F(SnippetRecordsTest, AnUnfilledStoreChangesNothingAndExpandsNothing) {
  upsert_snippet(handle, "sig", "Ana");
  EXPECT_FALSE(remove_snippet(handle, "sig"));
  EXPECT_FALSE(update_snippet(handle, "sig", "sig", "Ana"));
  EXPECT_THAT(snapshot_snippets(handle), IsEmpty());
  EXPECT_EQ(expand_snippets_in_text(handle, "my sig "), "my sig ");
  const auto persisted = persist_snippets_store(handle);
  ASSERT_FALSE(persisted);
  EXPECT_EQ(persisted.error(), "snippets store is not initialized");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SnippetRecordsTest, ChangesAreSavedAndExpansionUsesTheCurrentSnippets) {
  handle.fill(SnippetStore{});
  EXPECT_EQ(expand_snippets_in_text(handle, "my sig."), "my sig.");

  upsert_snippet(handle, "My Sig", "Best,\nAna");
  EXPECT_EQ(on_disk(), (SnippetStore{{{"My Sig", "Best,\nAna"}}}));
  // The trigger matches whatever its letter case, and the full stop after it goes with it.
  EXPECT_EQ(expand_snippets_in_text(handle, "my sig."), "Best,\nAna");

  // The same trigger in other case replaces the text but keeps the first spelling, "My Sig".
  upsert_snippet(handle, "MY SIG", "Ana");
  EXPECT_EQ(on_disk(), (SnippetStore{{{"My Sig", "Ana"}}}));

  const std::string before = file_bytes();
  // "addr" is the entry looked up; that the new name exists does not help.
  EXPECT_FALSE(update_snippet(handle, "addr", "My Sig", "x"));
  EXPECT_FALSE(remove_snippet(handle, "addr"));
  EXPECT_EQ(file_bytes(), before);

  // Unlike an upsert, an update takes over the new trigger's spelling.
  EXPECT_TRUE(update_snippet(handle, "my sig", "sig", "Bo"));
  EXPECT_EQ(on_disk(), (SnippetStore{{{"sig", "Bo"}}}));
  EXPECT_TRUE(remove_snippet(handle, "SIG"));
  EXPECT_EQ(on_disk(), SnippetStore{});
}

TEST_F(SnippetRecordsTest, PersistWritesWhatAFailedSaveLeftInMemory) {
  handle.fill(SnippetStore{});
  // The lock makes the save fail, not the change.
  lock_store("snippets");
  upsert_snippet(handle, "sig", "Ana");
  EXPECT_EQ(snapshot_snippets(handle), (std::vector<SnippetEntry>{{"sig", "Ana"}}));
  EXPECT_FALSE(std::filesystem::exists(path));

  const auto refused = persist_snippets_store(handle);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "snippets is locked pending storage-key resolution");

  unlock_store("snippets");
  // No new change is needed: persisting writes what memory holds.
  ASSERT_TRUE(persist_snippets_store(handle));
  EXPECT_EQ(on_disk(), (SnippetStore{{{"sig", "Ana"}}}));
  EXPECT_THAT(test::notices_of("snippets"), IsEmpty());
}

}  // namespace
}  // namespace nuvra
