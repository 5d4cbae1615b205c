#include "app/actions/cards/reminder_card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/task_records.h"
#include "app/tests/actions/cards/card_fixture.h"
#include "core/grammar/reminder_time.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReminderCardTest : public test::CardTest {
 protected:
  ReminderCardTest() {
    // The watcher's pass reads the tasks store, so it also shows that the confirm let go of its lock.
    hooks.check_due_reminders.set([this] { watcher_saw.push_back(snapshot_tasks(records.tasks).size()); });
  }

  void show_card() {
    execute_add_reminder(services(), "call mom tomorrow at 5pm", now_unix_seconds, -60);
    bar.clear();
  }

  std::vector<std::size_t> watcher_saw;  // the number of tasks at each pass of the watcher
};

TEST_F(ReminderCardTest, TheSpokenTimeAndTheRestOfTheTextMakeTheCard) {
  const std::optional<ReminderTime> parsed =
      parse_reminder_time("call mom tomorrow at 5pm", now_unix_seconds, -60);
  ASSERT_TRUE(parsed);
  execute_add_reminder(services(), "call mom tomorrow at 5pm", now_unix_seconds, -60);
  EXPECT_EQ(cards.reminder.peek(), (PendingReminder{"call mom", parsed->due_ts}));
  EXPECT_THAT(bar.lines(),
              ElementsAre("focusable(true)", "focus", "event kovi://flowbar/reminder_confirm", "focus"));
  EXPECT_THAT(payloads_of("kovi://flowbar/reminder_confirm"),
              ElementsAre(R"({"text":"call mom","due_ts":)" + std::to_string(parsed->due_ts) + "}"));

  // Without a time: only the error, and the card pending before stays.
  bar.clear();
  execute_add_reminder(services(), "call mom", now_unix_seconds, -60);
  EXPECT_THAT(statuses(), ElementsAre("Error: Couldn't catch a time — try again failed"));
  EXPECT_THAT(payloads_of("kovi://flowbar/reminder_confirm"), IsEmpty());
  EXPECT_EQ(cards.reminder.peek()->text, "call mom");
}

TEST_F(ReminderCardTest, ConfirmingAddsTheEditedTaskDueWhenTheBarSaysAndChecksTheReminders) {
  show_card();
  const std::uint64_t past = now_unix_seconds - 60;  // taken as sent, even when already past
  EXPECT_TRUE(confirm_pending_reminder(services(), "  call mum  ", past));

  const std::vector<TaskItem> tasks = snapshot_tasks(records.tasks);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].text, "call mum");
  EXPECT_EQ(tasks[0].due_ts, past);
  EXPECT_EQ(tasks[0].created_ts, now_unix_seconds);
  EXPECT_FALSE(tasks[0].done);
  EXPECT_FALSE(tasks[0].acknowledged);
  EXPECT_EQ(open_tasks_store(data / "todos.json").items, tasks) << "saved";
  EXPECT_THAT(watcher_saw, ElementsAre(1u));
  EXPECT_THAT(bar.lines(), ElementsAre("focusable(false)"));
  EXPECT_EQ(cards.reminder.peek(), std::nullopt);
}

TEST_F(ReminderCardTest, ARefusedConfirmEndsTheCard) {
  EXPECT_FALSE(confirm_pending_reminder(services(), "call", now_unix_seconds)) << "nothing pending";

  show_card();
  EXPECT_FALSE(confirm_pending_reminder(services(), " \t ", now_unix_seconds));
  EXPECT_FALSE(confirm_pending_reminder(services(), "call mom", now_unix_seconds)) << "never put back";
  EXPECT_THAT(snapshot_tasks(records.tasks), IsEmpty());
  EXPECT_THAT(watcher_saw, IsEmpty());
  EXPECT_THAT(bar.lines(), ElementsAre("focusable(false)", "focusable(false)"));
}

TEST_F(ReminderCardTest, WithoutTheTasksStoreTheCardIsGone) {
  PersonalRecords closed(test::current_card_data_folder);
  show_card();
  EXPECT_FALSE(confirm_pending_reminder(services(&closed), "call mom", now_unix_seconds));
  EXPECT_EQ(cards.reminder.peek(), std::nullopt);
  EXPECT_THAT(watcher_saw, IsEmpty());
}

TEST_F(ReminderCardTest, DiscardingAnswersWhetherACardWasPending) {
  show_card();
  EXPECT_TRUE(discard_pending_reminder(services()));
  EXPECT_FALSE(discard_pending_reminder(services()));
  EXPECT_THAT(bar.lines(), ElementsAre("focusable(false)", "focusable(false)"));
  EXPECT_THAT(statuses(), IsEmpty());
}

}  // namespace
}  // namespace nuvra
