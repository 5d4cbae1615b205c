/*
 * Checks the JSON list of storage notices, which the command builds from the process-wide notice
 * and lock sets without any store handle. The fixture clears both names before and after, as the
 * first expectation needs an empty list.
 */
#include "app/commands/storage_issue_list.h"

#include <gtest/gtest.h>

#include "core/stores/store_status.h"

namespace nuvra {
namespace {

class StorageIssueList : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const char* name : {"tasks", "document/3"}) {
      unlock_store(name);
      clear_store_notices(name);
    }
  }
};

TEST_F(StorageIssueList, ListsEveryNoticeInOrderWithItsStoresLockAsItIsNow) {
  EXPECT_EQ(get_storage_issues_command(), "[]");
  // Two notices for one store with another between them show that the list keeps the order of
  // adding and does not group by store.
  add_store_notice("tasks", "write failed: storage full");
  add_store_notice("document/3", "stored document unreadable");
  add_store_notice("tasks", "no encryption key available");
  lock_store("tasks");
  EXPECT_EQ(get_storage_issues_command(),
            R"([{"store":"tasks","reason":"write failed: storage full","locked":true},)"
            R"({"store":"document/3","reason":"stored document unreadable","locked":false},)"
            R"({"store":"tasks","reason":"no encryption key available","locked":true}])");
  // The lock is looked up when the list is made: earlier the first notice read as locked although
  // it was older than the lock, and now none does.
  unlock_store("tasks");
  EXPECT_EQ(get_storage_issues_command().find("true"), std::string::npos);
}

}  // namespace
}  // namespace nuvra
