/*
 * Turns a command's text and spoken time into a pending reminder, and on confirm into a task with
 * a due time. The confirm takes text and time from the bar; the pending card only proves that one
 * was open. As the card is taken first, a confirm refused for blank text or an unopened store ends
 * it.
 */
#include "app/actions/cards/reminder_card.h"

#include <optional>
#include <string>

#include "app/actions/action_status.h"
#include "app/actions/cards/card_flow.h"
#include "app/dictation/flowbar_events.h"
#include "core/grammar/reminder_time.h"
#include "core/records/task_store.h"
#include "core/text/white_space_text.h"

namespace nuvra {

void execute_add_reminder(const CardServices& services, std::string_view text, std::uint64_t now,
                          std::int32_t tz_offset_minutes) {
  std::optional<ReminderTime> time = parse_reminder_time(text, now, tz_offset_minutes);
  // Without a time nothing is put in the slot, so a reminder already pending stays as it was.
  if (!time) {
    emit_status_pair(services.windows,
                     in_language(services.spanish, "Error: Couldn't catch a time — try again",
                                 "Error: no se detectó una hora — inténtalo de nuevo"),
                     false);
    return;
  }
  const PendingReminder card{std::move(time->text), time->due_ts};
  services.cards.reminder.put(card);
  present_card(services, [&](EventSink& windows) { emit_flowbar_reminder_confirm(windows, card); });
}

bool confirm_pending_reminder(const CardServices& services, std::string_view text, std::uint64_t due_ts) {
  if (!take_card_to_confirm(services, services.cards.reminder, nullptr)) return false;
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return false;
  {
    auto tasks = services.records.tasks.access();
    if (!tasks) return false;
    const std::optional<TaskItem> task =
        add_task_record(tasks->record(), trimmed, services.clock.unix_seconds());
    if (!task) return false;
    // Done in the same hold of the lock as the add, so no other thread sees the new task without
    // its due time.
    set_task_item_due(tasks->record(), task->id, due_ts);
    // A failed save leaves the reminder in memory, where the watcher still finds it, and a notice the
    // hub shows; the next successful save writes it.
    (void)tasks->save();
  }
  // The watcher's pass takes the tasks store's lock itself.
  services.hooks.check_due_reminders.run();
  return true;
}

bool discard_pending_reminder(const CardServices& services) {
  return discard_card(services, services.cards.reminder, nullptr);
}

}  // namespace nuvra
