/*
 * Checks the operations on a task list, its JSON form and its sealed file. The list operations
 * take a store by reference, change it in place and report a missing id through their result, so
 * many tests compare the whole store before and after to show that a refused call changed nothing.
 * Timestamps are passed in as plain seconds, which lets the due-time tests work at exact
 * one-second edges. The JSON tests fix the written text and the reading rules; the file tests then
 * run those rules through opening, locking and resetting a real file.
 */
#include "core/records/task_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/storage/encrypted_store_file.h"
#include "core/stores/store_arithmetic.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::uint64_t now = 1'700'000'000;

// The fixed creation time of 100 matters: the JSON tests spell out `"created_ts": 100` and compare
// whole items built here.
TaskItem task(std::uint64_t id, std::string text, bool done = false) {
  return {id, std::move(text), done, 100, std::nullopt, false, std::nullopt};
}

// The text is derived from the id, so a test can name the item it expects, such as "reminder 2"
// for id 2.
TaskItem reminder(std::uint64_t id, std::uint64_t due, std::optional<Recurrence> recurrence = std::nullopt) {
  TaskItem item = task(id, "reminder " + std::to_string(id));
  item.due_ts = due;
  item.recurrence = recurrence;
  return item;
}

std::vector<std::string> texts_of(const TaskStore& store) {
  std::vector<std::string> texts;
  for (const TaskItem& item : store.items) texts.push_back(item.text);
  return texts;
}

// Reduces the result to ids in the order returned, so one comparison checks both which reminders
// are due and how they are sorted.
std::vector<std::uint64_t> due_ids(const TaskStore& store, std::uint64_t at) {
  std::vector<std::uint64_t> ids;
  for (const TaskItem& item : due_reminder_tasks(store, at)) ids.push_back(item.id);
  return ids;
}

TEST(AddTaskRecord, AppendsTheTrimmedTextWithTheNextIdentifier) {
  // The counter and the log start out non-empty so that the checks below can show that adding a
  // task touches neither.
  TaskStore store{{}, 2, {7}};
  // Trimming covers Unicode white space too: U+3000 here and U+00A0 below are removed like a tab
  // or a newline. The first id in an empty store is 0, not 1.
  const std::optional<TaskItem> first = add_task_record(store, " \t Buy milk\u3000\n", now);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, (TaskItem{0, "Buy milk", false, now, std::nullopt, false, std::nullopt}));
  EXPECT_EQ(add_task_record(store, "\u00a0second", now + 1)->id, 1u);
  EXPECT_EQ(add_task_record(store, "third", now + 2)->id, 2u);
  EXPECT_THAT(texts_of(store), ElementsAre("Buy milk", "second", "third"));
  EXPECT_EQ(store.items.back().created_ts, now + 2);
  EXPECT_EQ(store.lifetime_completed, 2u);
  EXPECT_THAT(store.completion_log, ElementsAre(7));

  // The identifier of the removed last task comes back; one freed in the middle does not.
  ASSERT_TRUE(erase_task_item(store, 2));
  ASSERT_TRUE(erase_task_item(store, 0));
  // Only id 1 is left at this point, so the new task gets 2. Ids follow from the tasks still in
  // the list, not from a running count, and the gap at 0 stays open.
  EXPECT_EQ(add_task_record(store, "again", now)->id, 2u);

  // Inner white space stays as it is.
  EXPECT_EQ(add_task_record(store, " a \n b ", now)->text, "a \n b");
}

TEST(AddTaskRecord, AddsNothingForABlankTextOrWhenNoIdentifierIsLeft) {
  TaskStore store{{task(4, "A", true)}, 1, {now}};
  const TaskStore before = store;
  // An empty text and one made up entirely of ASCII or Unicode white space are refused alike.
  for (const char* blank : {"", " ", "\t\r\n", "\u2003\u3000\u0085"}) {
    EXPECT_EQ(add_task_record(store, blank, now), std::nullopt) << blank;
  }
  // With the largest id taken there is no next one. The call must refuse rather than wrap round to
  // 0 or fill a gap, although nearly all smaller ids are free.
  store.items.push_back(task(largest_u64, "last"));
  const TaskStore full = store;
  EXPECT_EQ(add_task_record(store, "one more", now), std::nullopt);
  EXPECT_EQ(store, full);
  store.items.pop_back();
  // Taking the extra task off again must give back the starting store, which also proves that the
  // blank texts above left no trace.
  EXPECT_EQ(store, before);
}

TEST(SetTaskItemText, ReplacesTheFirstMatchWithTheTrimmedTextAndRefusesBlankOnes) {
  TaskItem dated = reminder(3, now + 60, Recurrence::Daily);
  // Two tasks share id 1. A store can hold duplicates, and the edit must stop at the first, so
  // "twin" keeps its text.
  TaskStore store{{task(1, "old"), dated, task(1, "twin")}, 0, {}};

  ASSERT_TRUE(set_task_item_text(store, 1, "\u3000new text  "));
  ASSERT_TRUE(set_task_item_text(store, 3, "call mom"));
  EXPECT_THAT(texts_of(store), ElementsAre("new text", "call mom", "twin"));
  // The expected item gets the same edit by hand and is then compared whole, so a lost due time or
  // recurrence would show.
  dated.text = "call mom";
  EXPECT_EQ(store.items[1], dated) << "only the text changes";

  // A blank text for a known id and a good text for an unknown id both give false, so the result
  // alone does not tell a caller which it was.
  const TaskStore before = store;
  EXPECT_FALSE(set_task_item_text(store, 1, " \t "));
  EXPECT_FALSE(set_task_item_text(store, 9, "unknown"));
  EXPECT_EQ(store, before);
}

TEST(MoveOpenTaskItem, CountsPlacesAmongOpenTasksAndNeverMovesDoneOnes) {
  struct Case {
    const char* name;
    std::vector<TaskItem> items;
    std::uint64_t id;
    // A place among the open tasks with the moved one already taken out; done tasks are not
    // counted.
    std::uint64_t new_index;
    std::vector<std::string> after;
  };
  const std::vector<TaskItem> abc = {task(1, "A"), task(2, "B", true), task(3, "C")};
  const std::vector<TaskItem> spread = {task(1, "A"), task(2, "x", true), task(3, "B"), task(4, "y", true),
                                        task(5, "C")};
  // Worked example, "A to 1" in the spread list: without A the list is x, B, y, C, whose open
  // tasks are B at 0 and C at 1, so A goes directly before C and the result is x, B, y, A, C. When
  // the index is past the last open task, the moved one goes to the very end, behind done tasks as
  // well, as the lone open task shows.
  const Case cases[] = {
      {"C to 0", abc, 3, 0, {"C", "A", "B"}},
      {"A to 1: the only other open task, so the end", abc, 1, 1, {"B", "C", "A"}},
      {"A to 0: just before C, after the done B", abc, 1, 0, {"B", "A", "C"}},
      {"far beyond the open tasks", abc, 3, 99, {"A", "B", "C"}},
      {"C to 1 between done tasks", spread, 5, 1, {"A", "x", "C", "B", "y"}},
      {"A to 1", spread, 1, 1, {"x", "B", "y", "A", "C"}},
      {"B to 0", spread, 3, 0, {"B", "A", "x", "y", "C"}},
      {"a lone open task", {task(1, "x", true), task(2, "A"), task(3, "y", true)}, 2, 0, {"x", "y", "A"}},
      {"the first open task with the id moves",
       {task(7, "done 7", true), task(7, "open 7"), task(8, "B")},
       7,
       1,
       {"done 7", "B", "open 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskStore store{c.items, 4, {1, 2}};
    // The call also succeeds when the order comes out unchanged, as for "far beyond the open
    // tasks".
    ASSERT_TRUE(move_open_task_item(store, c.id, c.new_index));
    EXPECT_EQ(texts_of(store), c.after);
    EXPECT_EQ(store.lifetime_completed, 4u);
  }

  // Id 2 exists but is done, and id 9 does not exist; both are refused and the list stays as it
  // was.
  for (const std::uint64_t refused : {2, 9}) {
    TaskStore store{abc, 0, {}};
    EXPECT_FALSE(move_open_task_item(store, refused, 0)) << refused;
    EXPECT_EQ(store.items, abc);
  }
}

TEST(DueReminderTasks, ListsOpenArmedRemindersDueByNowInDueOrderThenListOrder) {
  TaskItem done = reminder(5, now - 50);
  done.done = true;
  TaskItem dismissed = reminder(6, now - 50);
  dismissed.acknowledged = true;
  // Task 8 is due at 0, which is a real due time and not a mark for "none", so it is listed first.
  // Tasks 2 and 7 share a due time to show the tie rule.
  const TaskStore store{{reminder(1, now), reminder(2, now - 10), task(3, "plain"), reminder(4, now + 1),
                         done, dismissed, reminder(7, now - 10), reminder(8, 0)},
                        0,
                        {}};

  // The limit is inclusive: task 1, due exactly at `now`, is listed, while task 4, due one second
  // later, appears only in the next check.
  EXPECT_THAT(due_ids(store, now), ElementsAre(8, 2, 7, 1));
  EXPECT_THAT(due_ids(store, now + 1), ElementsAre(8, 2, 7, 1, 4));
  EXPECT_THAT(due_ids(TaskStore{}, now), IsEmpty());

  // Equal due times keep list order however many there are.
  TaskStore many;
  // Ids run down from 199 while due times alternate between `now` and `now - 1`. The even ids are
  // the earlier ones, so they come first as 198, 196 and so on, followed by 199, 197 and so on.
  // The length matters because an unstable sort can happen to keep ties in order on a short list.
  for (std::uint64_t id = 0; id < 200; ++id) many.items.push_back(reminder(199 - id, now - id % 2));
  std::vector<std::uint64_t> listed = due_ids(many, now);
  ASSERT_EQ(listed.size(), 200u);
  for (std::size_t i = 0; i < 100; ++i) {
    EXPECT_EQ(listed[i], 198 - 2 * i);
    EXPECT_EQ(listed[100 + i], 199 - 2 * i);
  }
}

TEST(AcknowledgeTaskItem, DismissesOneOffsAndMovesRecurringRemindersOn) {
  struct Case {
    const char* name;
    TaskItem before;
    std::optional<std::uint64_t> due_after;
    bool acknowledged_after;
  };
  // A recurrence without a due time has nothing to move on from, so such a task is dismissed like
  // a plain one.
  TaskItem recurring_without_due = task(1, "r");
  recurring_without_due.recurrence = Recurrence::Weekly;
  TaskItem dismissed_daily = reminder(1, now - 200'000, Recurrence::Daily);
  dismissed_daily.acknowledged = true;
  // Recurring reminders advance by one step from their old due time, not from the current time,
  // which the call is not even given. The last case must saturate: adding 86,400 to a value 10
  // below the maximum would wrap to 86,389, and the reminder would be due at once.
  const Case cases[] = {
      {"one-off reminder", reminder(1, now - 5), now - 5, true},
      {"plain task", task(1, "t"), std::nullopt, true},
      {"recurring task without a due time", recurring_without_due, std::nullopt, true},
      {"daily: on by one day from its due time", reminder(1, now - 5, Recurrence::Daily), now - 5 + 86'400,
       false},
      {"weekly", reminder(1, now, Recurrence::Weekly), now + 604'800, false},
      {"an acknowledged daily one is re-armed", dismissed_daily, now - 200'000 + 86'400, false},
      {"a due time near the end of time stays there", reminder(1, largest_u64 - 10, Recurrence::Daily),
       largest_u64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskStore store{{c.before, c.before}, 0, {}};
    ASSERT_TRUE(acknowledge_task_item(store, 1));
    EXPECT_EQ(store.items[0].due_ts, c.due_after);
    EXPECT_EQ(store.items[0].acknowledged, c.acknowledged_after);
    EXPECT_FALSE(store.items[0].done);
    EXPECT_EQ(store.items[1], c.before) << "only the first task with the id changes";
    EXPECT_EQ(store.lifetime_completed, 0u);
  }

  // A daily reminder two days behind stays due after one acknowledgement.
  TaskStore store{{reminder(1, now - 2 * 86'400, Recurrence::Daily)}, 0, {}};
  ASSERT_TRUE(acknowledge_task_item(store, 1));
  // The due time went from `now - 172,800` to `now - 86,400`, which is still in the past. Missed
  // days are not skipped; each takes its own acknowledgement.
  EXPECT_THAT(due_ids(store, now), ElementsAre(1));

  TaskStore empty;
  EXPECT_FALSE(acknowledge_task_item(empty, 1));
}

TEST(SetTaskItemDone, CountsEachCompletionOnceAndMovesRecurringRemindersOn) {
  TaskStore store{{task(1, "A"), reminder(2, now - 3, Recurrence::Weekly), task(3, "R")}, 5, {10}};
  store.items[2].recurrence = Recurrence::Daily;

  ASSERT_TRUE(set_task_item_done(store, 1, true, now));
  EXPECT_TRUE(store.items[0].done);
  // Repeating a completion still returns true, because the result says that the task was found,
  // not that something changed.
  ASSERT_TRUE(set_task_item_done(store, 1, true, now + 1));
  EXPECT_EQ(store.lifetime_completed, 6u) << "a task already done counts nothing";

  ASSERT_TRUE(set_task_item_done(store, 2, true, now + 2));
  // A recurring reminder with a due time never stays done, so this second completion is a new one
  // and counts again.
  ASSERT_TRUE(set_task_item_done(store, 2, true, now + 3));
  EXPECT_FALSE(store.items[1].done);
  // Two completions move the due time two weeks on from the old due time; the moments of
  // completion play no part.
  EXPECT_EQ(store.items[1].due_ts, now - 3 + 2 * 604'800);
  EXPECT_FALSE(store.items[1].acknowledged);

  ASSERT_TRUE(set_task_item_done(store, 3, true, now + 4));
  EXPECT_TRUE(store.items[2].done) << "recurring without a due time";

  // Starting from 5, task 1 adds one, the weekly reminder two and task 3 one. The repeat at `now +
  // 1` is missing from the log as well as from the count.
  EXPECT_EQ(store.lifetime_completed, 9u);
  EXPECT_THAT(store.completion_log, ElementsAre(10, now, now + 2, now + 3, now + 4));

  ASSERT_TRUE(set_task_item_done(store, 1, false, now + 5));
  ASSERT_TRUE(set_task_item_done(store, 1, false, now + 6));
  EXPECT_FALSE(store.items[0].done);
  EXPECT_EQ(store.lifetime_completed, 8u) << "only a task that was done lowers the counter";
  // Reopening lowers the counter but leaves the log alone, so the two need not agree: here the log
  // keeps all five entries while the counter drops to 8.
  EXPECT_EQ(store.completion_log.size(), 5u);

  // A done task next to a counter of 0 is a state the store can hold; the counter must stay at 0
  // instead of wrapping to the largest value.
  TaskStore at_zero{{task(1, "A", true)}, 0, {}};
  ASSERT_TRUE(set_task_item_done(at_zero, 1, false, now));
  EXPECT_FALSE(at_zero.items[0].done);
  EXPECT_EQ(at_zero.lifetime_completed, 0u);

  // At the other end the counter stays at its maximum, while the task is still marked done.
  TaskStore at_max{{task(1, "A")}, largest_u64, {}};
  ASSERT_TRUE(set_task_item_done(at_max, 1, true, now));
  EXPECT_EQ(at_max.lifetime_completed, largest_u64);

  const TaskStore before = store;
  EXPECT_FALSE(set_task_item_done(store, 9, true, now));
  EXPECT_EQ(store, before);
}

TEST(TaskItemSetters, ChangeTheFirstTaskWithTheIdOnly) {
  TaskItem dismissed = reminder(1, now - 10);
  dismissed.acknowledged = true;
  TaskStore store{{dismissed, dismissed, reminder(2, now - 10, Recurrence::Daily)}, 0, {}};

  ASSERT_TRUE(set_task_item_due(store, 1, now + 60));
  EXPECT_EQ(store.items[0].due_ts, now + 60);
  EXPECT_FALSE(store.items[0].acknowledged) << "a new due time re-arms the reminder";
  EXPECT_EQ(store.items[1], dismissed);

  EXPECT_THAT(due_ids(store, now), ElementsAre(2));
  ASSERT_TRUE(set_task_item_due(store, 2, std::nullopt));
  EXPECT_THAT(due_ids(store, now), IsEmpty());
  // Clearing the due time keeps the recurrence, which is one way a recurring task without a due
  // time comes about.
  EXPECT_EQ(store.items[2].recurrence, Recurrence::Daily);

  ASSERT_TRUE(set_task_item_recurrence(store, 1, Recurrence::Weekly));
  EXPECT_EQ(store.items[0].recurrence, Recurrence::Weekly);
  EXPECT_EQ(store.items[0].due_ts, now + 60);
  ASSERT_TRUE(set_task_item_recurrence(store, 1, std::nullopt));
  EXPECT_EQ(store.items[0].recurrence, std::nullopt);
  EXPECT_TRUE(set_task_item_recurrence(store, 1, std::nullopt)) << "found, even if nothing changed";

  const TaskStore before = store;
  EXPECT_FALSE(set_task_item_due(store, 9, now));
  EXPECT_FALSE(set_task_item_recurrence(store, 9, Recurrence::Daily));
  EXPECT_EQ(store, before);

  store.lifetime_completed = 3;
  // Unlike the setters, erasing takes out all tasks with the id: both copies of task 1 go in one
  // call, so a second call finds none. Erasing does not lower the lifetime counter.
  ASSERT_TRUE(erase_task_item(store, 1));
  EXPECT_THAT(texts_of(store), ElementsAre("reminder 2"));
  EXPECT_EQ(store.lifetime_completed, 3u);
  EXPECT_FALSE(erase_task_item(store, 1));
}

TEST(TaskStoreJson, WritesEveryKeyInOrderAndReadsBack) {
  // The second task has quotes in its text to exercise escaping and no due time or recurrence,
  // which must be written as null and not left out.
  const TaskStore store{{reminder(4, now + 60, Recurrence::Weekly), task(5, "Buy \"milk\"", true)}, 2, {now}};
  const std::string text = serialize_task_store(store).value();
  EXPECT_EQ(text, R"({
  "items": [
    {
      "id": 4,
      "text": "reminder 4",
      "done": false,
      "created_ts": 100,
      "due_ts": 1700000060,
      "acknowledged": false,
      "recurrence": "weekly"
    },
    {
      "id": 5,
      "text": "Buy \"milk\"",
      "done": true,
      "created_ts": 100,
      "due_ts": null,
      "acknowledged": false,
      "recurrence": null
    }
  ],
  "lifetime_completed": 2,
  "completion_log": [
    1700000000
  ]
})");
  EXPECT_EQ(deserialize_task_store(text).value(), store);
  EXPECT_EQ(serialize_task_store(TaskStore{}).value(),
            "{\n  \"items\": [],\n  \"lifetime_completed\": 0,\n  \"completion_log\": []\n}");
}

TEST(TaskStoreJson, ReadsDefaultsAndRefusesBadValues) {
  // Missing top-level keys take their default values, so an empty object is a valid empty store.
  EXPECT_EQ(deserialize_task_store("{}").value(), TaskStore{});
  // Unknown keys are skipped at both levels, and a missing `acknowledged` reads as false.
  EXPECT_EQ(deserialize_task_store(R"({"items": [{"id": 1, "text": "t", "done": false, "created_ts": 100,
                                      "due_ts": null, "recurrence": null, "color": "red"}], "x": [1]})")
                .value(),
            (TaskStore{{task(1, "t")}, 0, {}}));
  EXPECT_EQ(deserialize_task_store(R"({"items": [{"id": 1, "text": "t", "done": false, "created_ts": 100,
                                      "due_ts": 7, "acknowledged": true, "recurrence": "daily"}]})")
                .value()
                .items[0],
            (TaskItem{1, "t", false, 100, 7, true, Recurrence::Daily}));

  // Null differs from absent: it is refused for the lists, the counter and `acknowledged`, yet
  // accepted for `due_ts` and `recurrence`. Numbers must be written as whole unsigned ones, so 1e3
  // fails despite its value, and 18446744073709551616 is 2^64, one more than fits. Repeated keys,
  // a missing `done`, recurrence names in other letter case and text after the object are refused
  // too.
  const char* refused[] = {
      R"({"items": null})",
      R"({"lifetime_completed": null})",
      R"({"completion_log": null})",
      R"({"completion_log": [1, -2]})",
      R"({"lifetime_completed": 1e3})",
      R"({"lifetime_completed": 18446744073709551616})",
      R"({"items": [], "items": []})",
      R"({"items": [{"id": 1, "text": "t", "created_ts": 2}]})",
      R"({"items": [{"id": 1, "text": "t", "done": false, "created_ts": 2, "recurrence": "Daily"}]})",
      R"({"items": [{"id": 1, "text": "t", "done": false, "created_ts": 2, "recurrence": "monthly"}]})",
      R"({"items": [{"id": 1, "text": "t", "done": false, "created_ts": 2, "acknowledged": null}]})",
      R"({"items": [{"id": 1.5, "text": "t", "done": false, "created_ts": 2}]})",
      R"({"items": [{"id": 1, "text": "t", "done": false, "created_ts": 2, "done": true}]})",
      R"({} x)",
  };
  for (const char* text : refused) EXPECT_FALSE(deserialize_task_store(text)) << text;
}

class TaskStoreFile : public test::StoreFileTest {
 protected:
  // The store's name and its file name differ; locking goes by "tasks".
  TaskStoreFile() : StoreFileTest("tasks", "todos.json") {}
};

TEST_F(TaskStoreFile, DefaultsAreWrittenBackAndOneBadTaskEmptiesTheStore) {
  write_bytes(path, R"({"items": [{"id": 1, "text": "t", "done": false, "created_ts": 2, "note": 1}]})");
  const TaskStore opened = open_tasks_store(path);
  EXPECT_EQ(opened, (TaskStore{{TaskItem{1, "t", false, 2, std::nullopt, false, std::nullopt}}, 0, {}}));
  // The plain file was sealed at once, with every key written.
  EXPECT_TRUE(is_encrypted_store_file(path).value());
  // This second opening reads the sealed form and must give the same store as the plain file did.
  EXPECT_EQ(open_tasks_store(path), opened);

  // The second task lacks `done`. Tasks are not rescued one by one: the good first task and the
  // counter are dropped with it.
  write_bytes(path, R"({"items": [{"id": 1, "text": "t", "done": false, "created_ts": 2},
                                  {"id": 2, "text": "t", "created_ts": 2}], "lifetime_completed": 2})");
  EXPECT_EQ(open_tasks_store(path), TaskStore{});
}

// Kept at namespace scope so that the lambda given to the handle can return it without capturing
// the fixture. It has to be set before the handle asks for the folder.
std::filesystem::path tasks_data_folder;

TEST_F(TaskStoreFile, ResetWritesAnEmptyStoreToTodosJson) {
  tasks_data_folder = folder.path();
  StoreHandle<TaskStore> handle(tasks_store, [] { return tasks_data_folder; });
  write_bytes(path, "sealed with a lost key");
  handle.fill(TaskStore{});
  // A reset is refused while the store is not locked, so the lock below has to come first.
  EXPECT_EQ(reset_tasks_store(handle).error(), "store is not locked");
  lock_store("tasks");

  ASSERT_TRUE(reset_tasks_store(handle));

  EXPECT_FALSE(is_store_locked("tasks"));
  EXPECT_EQ(open_tasks_store(path), TaskStore{});
  // Checked again after opening, because a file that could not be read back might have locked the
  // store anew.
  EXPECT_FALSE(is_store_locked("tasks"));
}

TEST(TasksStoreRoundTrip, KeepsEveryField) {
  // Each field differs from its default, so one dropped on the way would be noticed. A field added
  // to either type needs a non-default value here, or its loss would go unseen.
  test::expect_store_round_trip(tasks_store, TaskStore{.items = {TaskItem{.id = 7,
                                                                          .text = "call mom",
                                                                          .done = true,
                                                                          .created_ts = 1'700'000'000,
                                                                          .due_ts = 1'700'003'600,
                                                                          .acknowledged = true,
                                                                          .recurrence = Recurrence::Weekly}},
                                                       .lifetime_completed = 3,
                                                       .completion_log = {1'700'000'100, 1'700'000'200}});
}

}  // namespace
}  // namespace nuvra
