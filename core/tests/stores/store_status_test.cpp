/*
 * Exercises the status that stores share across the process: a list of notices, each a store name
 * with a message, and a set of locked names. The tests add entries and read them back by name,
 * mostly without removing them afterwards, so a reused name could see another test's leftovers.
 * The pending-write-failure query draws on both: it looks for a matching notice and then gives way
 * to a lock.
 */
#include "core/stores/store_status.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace nuvra {
namespace {

using ::testing::ElementsAre;

// Both sets are process-wide: each test uses store names of its own and looks only at those.
std::vector<std::string> messages_of(std::string_view store) {
  // Picks one store's messages by exact name and keeps their recorded order, which the ElementsAre
  // checks depend on.
  std::vector<std::string> messages;
  for (const StoreNotice& notice : list_store_notices()) {
    if (notice.store == store) messages.push_back(notice.message);
  }
  return messages;
}

// Duplicates are judged on store and message together: the repeated pair adds nothing, while a new
// message for the same store is added after the first.
TEST(StoreNotices, EqualPairsAreKeptOnceDifferentMessagesBoth) {
  add_store_notice("dup-notes", "no encryption key available");
  add_store_notice("dup-notes", "no encryption key available");
  add_store_notice("dup-notes", "write failed: storage full");
  EXPECT_THAT(messages_of("dup-notes"),
              ElementsAre("no encryption key available", "write failed: storage full"));
}

TEST(StoreNotices, ListKeepsTheOrderOfRecording) {
  add_store_notice("order-b", "second store, first notice");
  add_store_notice("order-a", "first store");
  // Returning to order-b after order-a shows that the list is not grouped by store or sorted by
  // name.
  add_store_notice("order-b", "second store, second notice");
  std::vector<StoreNotice> mine;
  for (const StoreNotice& notice : list_store_notices()) {
    // The shared prefix leaves out notices recorded by other tests in the same process.
    if (notice.store.starts_with("order-")) mine.push_back(notice);
  }
  EXPECT_THAT(mine, ElementsAre(StoreNotice{"order-b", "second store, first notice"},
                                StoreNotice{"order-a", "first store"},
                                StoreNotice{"order-b", "second store, second notice"}));
}

TEST(StoreNotices, ClearingWriteFailuresKeepsLoadNoticesAndOtherStores) {
  add_store_notice("wf-notes", "write failed: storage full");
  add_store_notice("wf-notes", "no encryption key available");
  add_store_notice("wf-notes", "write failed");  // no colon: not a write failure
  add_store_notice("wf-tasks", "write failed: permission denied");

  // Matches on the start of the message, colon included, and on the store name, so it removes just
  // the first of the four notices.
  clear_write_failure_notices("wf-notes");

  EXPECT_THAT(messages_of("wf-notes"), ElementsAre("no encryption key available", "write failed"));
  EXPECT_THAT(messages_of("wf-tasks"), ElementsAre("write failed: permission denied"));
}

TEST(StoreNotices, ClearingAStoreRemovesAllItsNoticesOnly) {
  add_store_notice("clear-notes", "write failed: storage full");
  add_store_notice("clear-notes", "ciphertext truncated");
  add_store_notice("clear-tasks", "ciphertext truncated");
  clear_store_notices("clear-notes");
  EXPECT_TRUE(messages_of("clear-notes").empty());
  EXPECT_THAT(messages_of("clear-tasks"), ElementsAre("ciphertext truncated"));
}

// Locks are not counted: one unlock undoes any number of locks, so two holders cannot each rely on
// a lock of their own.
TEST(StoreLocks, LockingTwiceAndUnlockingOnceLeavesUnlocked) {
  lock_store("twice-notes");
  lock_store("twice-notes");
  EXPECT_TRUE(is_store_locked("twice-notes"));
  unlock_store("twice-notes");
  EXPECT_FALSE(is_store_locked("twice-notes"));
  unlock_store("twice-notes");  // absent: no effect
  EXPECT_FALSE(is_store_locked("twice-notes"));
}

TEST(StoreLocks, NamesAreCaseSensitive) {
  lock_store("Case-notes");
  EXPECT_TRUE(is_store_locked("Case-notes"));
  EXPECT_FALSE(is_store_locked("case-notes"));
}

TEST(PendingWriteFailure, NeedsAnUnlockedStoreWithAWriteFailureNotice) {
  EXPECT_FALSE(has_pending_write_failure("pending-none"));

  add_store_notice("pending-load", "ciphertext truncated");
  // Without the colon this is not taken for a write failure, so neither notice makes one pending.
  add_store_notice("pending-load", "write failed");
  EXPECT_FALSE(has_pending_write_failure("pending-load"));

  add_store_notice("pending-write", "write failed: storage full");
  EXPECT_TRUE(has_pending_write_failure("pending-write"));
  // The lock hides the failure but does not delete its notice: after the unlock the answer is true
  // again with nothing new recorded.
  lock_store("pending-write");
  EXPECT_FALSE(has_pending_write_failure("pending-write"));
  unlock_store("pending-write");
  EXPECT_TRUE(has_pending_write_failure("pending-write"));
  EXPECT_FALSE(has_pending_write_failure("Pending-write"));
}

}  // namespace
}  // namespace nuvra
