/*
 * Carries out the task commands on the tasks store and keeps the bar informed of the earliest due
 * reminder. The changes run under the store's lock and are saved at once; only creating a task is
 * undone when the save fails. Reminders reach the bar through check_due_reminders, which the
 * ticker thread runs periodically and which completing or acknowledging a task requests through a
 * hook.
 */
#include "app/records/task_records.h"

#include <utility>

#include "app/records/record_change.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/runtime/log_line.h"
#include "platform/periodic_loop.h"

namespace nuvra {

std::optional<TaskItem> create_task(StoreHandle<TaskStore>& tasks, const Clock& clock, std::string_view text,
                                    std::FILE* log) {
  // One access spans the add, the save and the removal, so that nobody else using the handle sees
  // a task that is then withdrawn.
  auto access = tasks.access();
  if (!access) return std::nullopt;
  std::optional<TaskItem> task = add_task_record(access->record(), text, clock.unix_seconds());
  // Leaves before the save, so a rejected text causes no write.
  if (!task) return std::nullopt;
  if (auto saved = access->save(); !saved) {
    write_log_line(log, "[kovi] failed to save task: " + saved.error().text);
    // Without this, the next successful save would write a task whose creation was answered with
    // nothing.
    erase_task_item(access->record(), task->id);
    return std::nullopt;
  }
  return task;
}

std::vector<TaskItem> snapshot_tasks(StoreHandle<TaskStore>& tasks) {
  return tasks.read([](const TaskStore& store) { return store.items; }).value_or(std::vector<TaskItem>{});
}

std::expected<void, std::string> persist_tasks_store(StoreHandle<TaskStore>& tasks) {
  if (auto saved = tasks.persist(); !saved) return std::unexpected(std::move(saved.error().text));
  return {};
}

bool set_task_done(StoreHandle<TaskStore>& tasks, const Clock& clock, const AppHooks& hooks, std::uint64_t id,
                   bool done) {
  const std::uint64_t now = clock.unix_seconds();
  const bool found =
      change_and_save(tasks, [&](TaskStore& store) { return set_task_item_done(store, id, done, now); });
  // Found speaks of the lookup, not of the write, so the hook also runs after a failed save. It
  // runs for a reopened task too, since that one may be due again.
  if (found) hooks.check_due_reminders.run();
  return found;
}

bool edit_task(StoreHandle<TaskStore>& tasks, std::uint64_t id, std::string_view text) {
  return change_and_save(tasks, [&](TaskStore& store) { return set_task_item_text(store, id, text); });
}

// No hook runs here: if the bar is showing this task's reminder, it learns of the removal from the
// next pass.
bool remove_task(StoreHandle<TaskStore>& tasks, std::uint64_t id) {
  return change_and_save(tasks, [&](TaskStore& store) { return erase_task_item(store, id); });
}

bool reorder_task(StoreHandle<TaskStore>& tasks, std::uint64_t id, std::uint64_t new_index) {
  return change_and_save(tasks, [&](TaskStore& store) { return move_open_task_item(store, id, new_index); });
}

bool set_task_due(StoreHandle<TaskStore>& tasks, std::uint64_t id, std::optional<std::uint64_t> due_ts) {
  return change_and_save(tasks, [&](TaskStore& store) { return set_task_item_due(store, id, due_ts); });
}

bool set_task_recurrence(StoreHandle<TaskStore>& tasks, std::uint64_t id,
                         std::optional<Recurrence> recurrence) {
  return change_and_save(tasks,
                         [&](TaskStore& store) { return set_task_item_recurrence(store, id, recurrence); });
}

bool acknowledge_reminder(StoreHandle<TaskStore>& tasks, const AppHooks& hooks, std::uint64_t id) {
  const bool found =
      change_and_save(tasks, [&](TaskStore& store) { return acknowledge_task_item(store, id); });
  if (found) hooks.check_due_reminders.run();
  return found;
}

void check_due_reminders(StoreHandle<TaskStore>& tasks, const Clock& clock, ApplicationHandle& app) {
  // Tested first, so that no lock is taken and no task copied while there is nowhere to send the
  // result.
  if (!app.is_published()) return;
  const std::uint64_t now = clock.unix_seconds();
  // Copied under the mutex, sent after it is released.
  const std::optional<FlowbarReminder> first =
      tasks
          .read([&](const TaskStore& store) -> std::optional<FlowbarReminder> {
            // The result is optional twice over: the outer level is empty for an unfilled handle,
            // the inner one when nothing is due. The value_or below folds both into one empty
            // reminder.
            const auto due = due_reminder_tasks(store, now);
            if (due.empty()) return std::nullopt;
            const TaskItem& task = due.front();
            return FlowbarReminder{task.id, task.text};
          })
          .value_or(std::nullopt);
  // Sent even when empty, because that is how the bar learns that an earlier reminder has ended.
  app.emit(bar_window_label, flowbar_reminder_event, flowbar_reminder_json(first));
}

void reminder_ticker_thread(StoreHandle<TaskStore>& tasks, Clock& clock, ApplicationHandle& app,
                            std::stop_token stop) {
  // The loop's argument is ignored; each pass reads the clock itself.
  run_periodic_loop(
      clock, reminder_check_period_ms, [&](std::uint64_t) { check_due_reminders(tasks, clock, app); },
      std::move(stop));
}

}  // namespace nuvra
