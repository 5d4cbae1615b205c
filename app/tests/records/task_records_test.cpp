/*
 * Runs the task commands and the reminder check over a tasks store, with a fake clock and a
 * recording sink in place of the windows. Commands change the store and save it; completing or
 * acknowledging a task that is found then runs the hook in AppHooks. The check reads the store and
 * sends one event, the earliest due reminder or null. It takes the store's mutex, so the hook must
 * run after the command has released it. A second fixture runs the check from a watcher thread,
 * one step of a blocking clock at a time.
 */
#include "app/records/task_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/support/captured_log.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_notices.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using test::FakeClock;
using test::RecordedEvent;
using test::RecordingEventSink;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr std::uint64_t task_records_now = 1'700'000'000;

// Read through the handles' lambdas and set again by the fixture's constructor, so no test saves
// into the folder of the one before.
std::filesystem::path task_records_data_folder;

// An open task, neither done nor acknowledged. Its creation time of 100 lies far from the clock's,
// so a change that overwrote it would show.
TaskItem task_records_item(std::uint64_t id, std::string text,
                           std::optional<std::uint64_t> due_ts = std::nullopt,
                           std::optional<Recurrence> recurrence = std::nullopt) {
  return {id, std::move(text), false, 100, due_ts, false, recurrence};
}

// Each reminder event has the same window and name; only the payload differs. It is the task's id
// and text as JSON, or "null" when nothing is due.
RecordedEvent reminder_event(std::string payload) {
  return {"kovi_bar", "kovi://flowbar/reminder", std::move(payload)};
}

// The tasks store's handle over a fresh data folder ("data" in the test's folder), with the data key
// installed and the store's lock and notices clean.
class TaskRecordsTest : public test::StoreFileTest {
 protected:
  // The "data" folder is not made here. Saving has to create it, and a test can take its absence
  // as proof that nothing was saved.
  TaskRecordsTest() : StoreFileTest("tasks", "data/todos.json") {
    task_records_data_folder = folder / "data";
  }

  // The hook as start-up sets it: one watcher pass. The pass runs on another thread and must get the
  // store's mutex in time, which it cannot while the command that runs the hook still holds it.
  void hook_the_reminder_check() {
    hooks.check_due_reminders.set([this] {
      auto pass = std::async(std::launch::async, [this] { check_due_reminders(tasks, clock, app); });
      // The future comes from std::async, so its destructor waits for the pass to end. The objects
      // the pass uses therefore outlive it, and its event is already recorded when the command
      // returns.
      if (pass.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the hook ran while the store's mutex was held";
      }
    });
  }

  // Left to each test, because a check made before the windows are published is a case of its own.
  void publish_windows() { app.publish(windows); }

  StoreHandle<TaskStore> tasks{tasks_store, [] { return task_records_data_folder; }};
  FakeClock clock{FakeClock::SleepMode::Advance, 0, task_records_now};
  // Empty unless a test sets it; commands that would run the hook must work without one.
  AppHooks hooks;
  ApplicationHandle app;
  RecordingEventSink windows;
};

TEST_F(TaskRecordsTest, CreateTaskSavesTheTrimmedTaskAndAnswersIt) {
  tasks.fill(TaskStore{});
  // The ideographic space at the end is trimmed like an ordinary one. The first task of an empty
  // store gets id 0.
  const std::optional<TaskItem> created = create_task(tasks, clock, "  Buy milk\u3000");
  ASSERT_TRUE(created);
  EXPECT_EQ(*created, (TaskItem{0, "Buy milk", false, task_records_now, std::nullopt, false, std::nullopt}));
  EXPECT_EQ(open_tasks_store(path).items, std::vector<TaskItem>{*created});

  EXPECT_EQ(create_task(tasks, clock, " \n "), std::nullopt);
  EXPECT_EQ(snapshot_tasks(tasks), std::vector<TaskItem>{*created});
}

TEST_F(TaskRecordsTest, CreateTaskTakesBackATaskItCouldNotSave) {
  struct Case {
    const char* name;
    std::function<void()> break_saving;
    const char* log;
    // A locked store is refused before any writing, so it leaves no notice; a write that fails
    // leaves one.
    bool write_failure_notice;
  };
  const Case cases[] = {
      {"locked store", [] { lock_store("tasks"); },
       "[kovi] failed to save task: tasks is locked pending storage-key resolution\n", false},
      {"unwritable data folder", [this] { test::write_bytes(folder / "data", "a file, not a folder"); },
       "[kovi] failed to save task: ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreHandle<TaskStore> handle(tasks_store, [] { return task_records_data_folder; });
    // Holds a completion count and a log entry besides the task, so the comparison below covers
    // the whole store and not just its items.
    const TaskStore before{{task_records_item(4, "kept")}, 1, {5}};
    handle.fill(before);
    c.break_saving();
    test::CapturedLog log;

    EXPECT_EQ(create_task(handle, clock, "lost", log.file()), std::nullopt);

    EXPECT_EQ(handle.read([](const TaskStore& store) { return store; }), before);
    // The locked case gives the whole line. The other gives only its start, since the rest depends
    // on the system's error.
    EXPECT_THAT(log.text(), StartsWith(c.log));
    EXPECT_THAT(log.text(), ::testing::Not(::testing::HasSubstr("lost"))) << "the task's text is not logged";
    EXPECT_EQ(test::notices_of("tasks").size(), c.write_failure_notice ? 1u : 0u);

    // Both ways of breaking the save are undone on each pass, whichever was used. Removing a path
    // that does not exist is not an error.
    unlock_store("tasks");
    clear_store_notices("tasks");
    std::filesystem::remove(folder / "data");
  }
}

TEST_F(TaskRecordsTest, AnUnfilledStoreAnswersNothingAndChangesNothing) {
  publish_windows();
  // The hook fails the test if it runs, which covers set_task_done and acknowledge_reminder below.
  hooks.check_due_reminders.set([] { ADD_FAILURE() << "nothing changed, so no check"; });

  EXPECT_EQ(create_task(tasks, clock, "task"), std::nullopt);
  EXPECT_THAT(snapshot_tasks(tasks), IsEmpty());
  EXPECT_EQ(persist_tasks_store(tasks).error(), "tasks store is not initialized");
  EXPECT_FALSE(set_task_done(tasks, clock, hooks, 0, true));
  EXPECT_FALSE(edit_task(tasks, 0, "text"));
  EXPECT_FALSE(remove_task(tasks, 0));
  EXPECT_FALSE(reorder_task(tasks, 0, 0));
  EXPECT_FALSE(set_task_due(tasks, 0, task_records_now));
  EXPECT_FALSE(set_task_recurrence(tasks, 0, Recurrence::Daily));
  EXPECT_FALSE(acknowledge_reminder(tasks, hooks, 0));

  // Even an unfilled store makes the check send an event: with no tasks to look at, the answer is
  // null.
  check_due_reminders(tasks, clock, app);
  EXPECT_THAT(windows.events(), ElementsAre(reminder_event("null")));
  EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

TEST_F(TaskRecordsTest, ChangesAreSavedOnlyWhenTheyFindTheirTask) {
  // The tasks are put straight into the handle and no file exists yet, so any file found after the
  // refused changes would betray a save.
  tasks.fill(TaskStore{{task_records_item(0, "A"), task_records_item(1, "B")}, 0, {}});
  struct Case {
    const char* name;
    std::function<bool()> change;
  };
  // No task has id 9. The blank edit names a task that exists, so there the text alone is the
  // reason for the refusal.
  const Case unknown_or_blank[] = {
      {"done", [&] { return set_task_done(tasks, clock, hooks, 9, true); }},
      {"edit", [&] { return edit_task(tasks, 9, "x"); }},
      {"blank edit", [&] { return edit_task(tasks, 0, "  "); }},
      {"remove", [&] { return remove_task(tasks, 9); }},
      {"reorder", [&] { return reorder_task(tasks, 9, 0); }},
      {"due", [&] { return set_task_due(tasks, 9, 5); }},
      {"recurrence", [&] { return set_task_recurrence(tasks, 9, Recurrence::Weekly); }},
      {"acknowledge", [&] { return acknowledge_reminder(tasks, hooks, 9); }},
  };
  for (const Case& c : unknown_or_blank) EXPECT_FALSE(c.change()) << c.name;
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing was saved";

  EXPECT_TRUE(edit_task(tasks, 1, " B2 "));
  EXPECT_TRUE(set_task_due(tasks, 1, 500));
  EXPECT_TRUE(reorder_task(tasks, 1, 0));
  const TaskStore saved = open_tasks_store(path);
  // The edit is trimmed and the creation time stays 100. The reorder has put task 1 first, and the
  // file keeps that order.
  EXPECT_EQ(saved.items.front(), (TaskItem{1, "B2", false, 100, 500, false, std::nullopt}));
  EXPECT_EQ(saved.items, snapshot_tasks(tasks));
}

// A change to an existing task stays when its save fails, while create_task takes a new task back.
// True therefore means that the task was found, not that it was saved; persist_tasks_store reports
// whether the file was written.
TEST_F(TaskRecordsTest, AFailedSaveKeepsTheChangeUntilTheRetryWritesIt) {
  tasks.fill(TaskStore{{task_records_item(0, "A")}, 0, {}});
  lock_store("tasks");

  EXPECT_TRUE(set_task_done(tasks, clock, hooks, 0, true)) << "answered as if saved";
  EXPECT_TRUE(snapshot_tasks(tasks).front().done);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(persist_tasks_store(tasks).error(), "tasks is locked pending storage-key resolution");

  unlock_store("tasks");
  ASSERT_TRUE(persist_tasks_store(tasks));
  const TaskStore saved = open_tasks_store(path);
  EXPECT_TRUE(saved.items.front().done);
  // The retry writes the whole store, so the completion count arrives along with the task.
  EXPECT_EQ(saved.lifetime_completed, 1u);
}

TEST_F(TaskRecordsTest, OnlyFoundCompletionsAndAcknowledgementsRunTheHookAfterReleasingTheStore) {
  // Due already, so any check that ran by mistake would leave an event.
  tasks.fill(TaskStore{{task_records_item(0, "A", task_records_now - 10)}, 0, {}});
  publish_windows();
  hook_the_reminder_check();

  EXPECT_FALSE(set_task_done(tasks, clock, hooks, 7, true));
  EXPECT_FALSE(acknowledge_reminder(tasks, hooks, 7));
  // These four find their task and answer true, yet do not run the hook. The edited text shows up
  // only in the event of the later completion call.
  EXPECT_TRUE(edit_task(tasks, 0, "A2"));
  EXPECT_TRUE(set_task_due(tasks, 0, task_records_now - 5));
  EXPECT_TRUE(set_task_recurrence(tasks, 0, std::nullopt));
  EXPECT_TRUE(reorder_task(tasks, 0, 0));
  EXPECT_THAT(windows.events(), IsEmpty()) << "the next watcher pass picks these up";

  EXPECT_TRUE(set_task_done(tasks, clock, hooks, 0, false)) << "found, though nothing changed";
  EXPECT_TRUE(acknowledge_reminder(tasks, hooks, 0));
  EXPECT_THAT(windows.events(),
              ElementsAre(reminder_event(R"({"id":0,"text":"A2"})"), reminder_event("null")));
}

TEST_F(TaskRecordsTest, ARecurringReminderMovesOnFromItsPreviousDueTimeNotFromNow) {
  // Ten days and 123 s behind. One step leaves the daily task 9 days and 123 s behind and the
  // weekly one 3 days and 123 s behind, so neither jumps to a time after now.
  const std::uint64_t due = task_records_now - 10 * 86'400 - 123;
  tasks.fill(TaskStore{{task_records_item(0, "stretch", due, Recurrence::Daily),
                        task_records_item(1, "review", due, Recurrence::Weekly)},
                       0,
                       {}});

  ASSERT_TRUE(set_task_done(tasks, clock, hooks, 0, true));
  ASSERT_TRUE(acknowledge_reminder(tasks, hooks, 1));

  const TaskStore saved = open_tasks_store(path);
  EXPECT_EQ(saved.items[0].due_ts, due + 86'400);
  // Completing a recurring task moves it on and leaves it open, but still counts one completion,
  // logged at the clock's time and not at the due time.
  EXPECT_FALSE(saved.items[0].done);
  EXPECT_EQ(saved.items[1].due_ts, due + 604'800);
  EXPECT_EQ(saved.lifetime_completed, 1u) << "acknowledging counts nothing";
  EXPECT_THAT(saved.completion_log, ElementsAre(task_records_now));
}

TEST_F(TaskRecordsTest, ADailyReminderThreeDaysBehindTakesFourAcknowledgementsEachShownAtOnce) {
  // Three days and an hour behind. After three acknowledgements the due time is still 3'600 s in
  // the past; the fourth puts it 82'800 s ahead, and the check answers null.
  const std::uint64_t due = task_records_now - 3 * 86'400 - 3'600;
  tasks.fill(TaskStore{{task_records_item(0, "water the plants", due, Recurrence::Daily)}, 0, {}});
  publish_windows();
  hook_the_reminder_check();

  const RecordedEvent shown = reminder_event(R"({"id":0,"text":"water the plants"})");
  for (int acknowledgement = 1; acknowledgement <= 3; ++acknowledgement) {
    ASSERT_TRUE(acknowledge_reminder(tasks, hooks, 0));
    // The hook has finished by the time the command returns, so the event can be counted without
    // waiting. The assertion also guards back() against an empty list.
    ASSERT_EQ(windows.events().size(), static_cast<std::size_t>(acknowledgement));
    EXPECT_EQ(windows.events().back(), shown) << "still due after acknowledgement " << acknowledgement;
  }
  ASSERT_TRUE(acknowledge_reminder(tasks, hooks, 0));
  EXPECT_EQ(windows.events().back(), reminder_event("null"));
  EXPECT_EQ(windows.events().size(), 4u);
  EXPECT_EQ(snapshot_tasks(tasks).front().due_ts, due + 4 * 86'400);
  EXPECT_GT(due + 4 * 86'400, task_records_now);
}

TEST_F(TaskRecordsTest, EachCheckSendsTheEarliestDueReminderOrNull) {
  TaskItem done = task_records_item(5, "done", task_records_now - 900);
  done.done = true;
  TaskItem dismissed = task_records_item(6, "dismissed", task_records_now - 900);
  dismissed.acknowledged = true;
  // Done and dismissed tasks are passed over although they are the earliest. A task due exactly
  // now counts as due, one due a second later does not, and of two equal times the one first in
  // the list wins.
  tasks.fill(TaskStore{
      {task_records_item(0, "plain"), task_records_item(1, "later", task_records_now + 1),
       task_records_item(2, "tie one", task_records_now - 60), done, dismissed,
       task_records_item(3, "now", task_records_now), task_records_item(4, "tie two", task_records_now - 60)},
      0,
      {}});

  // This check is lost, not kept for later: the five events at the end match the five checks made
  // after publishing.
  check_due_reminders(tasks, clock, app);
  EXPECT_THAT(windows.events(), IsEmpty()) << "no windows before the handle is published";

  publish_windows();
  check_due_reminders(tasks, clock, app);
  // The check does not remember what it sent, so an unchanged store gives the same reminder again.
  check_due_reminders(tasks, clock, app);
  ASSERT_TRUE(remove_task(tasks, 2));
  EXPECT_EQ(windows.events().size(), 2u) << "a removal sends nothing at once";
  check_due_reminders(tasks, clock, app);
  // Clearing a due time or moving it past now takes the task out of the running, just as removing
  // it does.
  ASSERT_TRUE(set_task_due(tasks, 4, std::nullopt));
  check_due_reminders(tasks, clock, app);
  ASSERT_TRUE(set_task_due(tasks, 3, task_records_now + 3'600));
  check_due_reminders(tasks, clock, app);

  EXPECT_THAT(windows.events(),
              ElementsAre(reminder_event(R"({"id":2,"text":"tie one"})"),
                          reminder_event(R"({"id":2,"text":"tie one"})"),
                          reminder_event(R"({"id":4,"text":"tie two"})"),
                          reminder_event(R"({"id":3,"text":"now"})"), reminder_event("null")));
}

// The watcher under a clock that moves only when the test says so: each pass is one 15 s step.
class TaskReminderWatcherTest : public TaskRecordsTest {
 protected:
  // The thread works on the fixture's members, so it must end before they do. End it with
  // stop_watcher: a plain join would wait for a watcher asleep on a clock that nobody moves.
  std::jthread start_watcher() {
    return std::jthread(
        [this](std::stop_token stop) { reminder_ticker_thread(tasks, blocking_clock, app, stop); });
  }

  // Lets the sleeping watcher run one pass and waits for its event.
  void one_pass() {
    // The watcher must be asleep before the clock moves and before the events are counted, so that
    // the step wakes it and no event slips in between.
    ASSERT_TRUE(blocking_clock.wait_for_sleepers(1));
    const std::size_t before = windows.events().size();
    blocking_clock.advance_ms(15'000);
    ASSERT_TRUE(windows.wait_for_events(before + 1));
  }

  // A stop ends the watcher after the pass that is due; it sleeps until then.
  void stop_watcher(std::jthread& watcher) {
    // Waiting for the sleep first makes the stop fall inside it, so exactly one more pass follows
    // and the totals stay predictable.
    ASSERT_TRUE(blocking_clock.wait_for_sleepers(1));
    watcher.request_stop();
    one_pass();
    watcher.join();
  }

  // Commands in these tests must be given this clock and not the base fixture's, which does not
  // move along with it.
  FakeClock blocking_clock{FakeClock::SleepMode::Block, 0, task_records_now};
};

TEST_F(TaskReminderWatcherTest, EveryPassSendsOneEventAndARestartNeitherRepeatsNorRevivesOne) {
  tasks.fill(TaskStore{{task_records_item(0, "first", task_records_now - 100),
                        task_records_item(1, "second", task_records_now - 50),
                        task_records_item(2, "soon", task_records_now + 40)},
                       0,
                       {}});
  publish_windows();
  hooks.check_due_reminders.set([this] { check_due_reminders(tasks, blocking_clock, app); });
  const RecordedEvent first = reminder_event(R"({"id":0,"text":"first"})");
  const RecordedEvent second = reminder_event(R"({"id":1,"text":"second"})");
  const RecordedEvent soon = reminder_event(R"({"id":2,"text":"soon"})");

  std::jthread watcher = start_watcher();
  one_pass();
  one_pass();
  stop_watcher(watcher);
  // The passes run at 15, 30 and 45 s. "soon" is due from 40 s, but "first" has the earlier due
  // time and still wins.
  EXPECT_THAT(windows.events(), ElementsAre(first, first, first)) << "shown on every pass until dismissed";

  ASSERT_TRUE(acknowledge_reminder(tasks, hooks, 0));
  EXPECT_EQ(windows.events().back(), second);

  // The old thread has been joined, so the variable can take a new one. The clock stands at 45 s,
  // and the next pass comes at 60 s.
  watcher = start_watcher();
  one_pass();
  ASSERT_TRUE(set_task_done(tasks, blocking_clock, hooks, 1, true));
  one_pass();
  ASSERT_TRUE(acknowledge_reminder(tasks, hooks, 2));
  one_pass();
  stop_watcher(watcher);

  // Ten events: seven from passes and three sent at once by the hook, after the two
  // acknowledgements and the completion. Each hook event is followed by a pass that repeats it,
  // since the store has not changed in between.
  EXPECT_THAT(windows.events(),
              ElementsAre(first, first, first, second, second, soon, soon, reminder_event("null"),
                          reminder_event("null"), reminder_event("null")));
  EXPECT_THAT(blocking_clock.sleeps(), ::testing::Each(15'000u));
  // Three passes of the first watcher and four of the second, counting the last pass of each after
  // its stop.
  EXPECT_EQ(blocking_clock.sleeps().size(), 7u) << "one sleep before each pass, none after a stop";
}

}  // namespace
}  // namespace nuvra
