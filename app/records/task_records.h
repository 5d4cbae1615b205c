#pragma once

#include <cstdint>
#include <cstdio>
#include <expected>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/hooks/app_hooks.h"
#include "app/hooks/application_handle.h"
#include "core/records/task_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// The tasks and reminders behind the tasks store's handle: the operations of the hub's commands, of
// the voice and typed commands that add tasks, and the reminder watcher. Each takes the store's mutex
// for its own step only. While start-up has not filled the handle, readers answer nothing and
// changes answer false without touching anything.

inline constexpr std::uint64_t reminder_check_period_ms = 15'000;

// Adds a task with the trimmed text, created now, and saves the store. A task that could not be saved
// is taken out again and never shown: the failure is logged and nothing is answered. Nothing for a
// blank text or an unfilled handle either.
std::optional<TaskItem> create_task(StoreHandle<TaskStore>& tasks, const Clock& clock, std::string_view text,
                                    std::FILE* log = stderr);

// A copy of every task in list order.
std::vector<TaskItem> snapshot_tasks(StoreHandle<TaskStore>& tasks);

// Writes the store as it stands in memory: the hub's retry after a failed write. The error is the
// save's text, or "tasks store is not initialized".
[[nodiscard]] std::expected<void, std::string> persist_tasks_store(StoreHandle<TaskStore>& tasks);

// The changes of the hub's commands. Each answers whether the task was found (and, for editing,
// whether the text was not blank) and saves only then. A failed save is not reported and not undone:
// the change stays in memory, the save has recorded the storage notice the hub shows, and the next
// successful save writes it out.
//
// Completing and acknowledging may end the reminder the bar shows: after a success, with the store's
// mutex released (the watcher's pass takes it), they run the check_due_reminders hook, so the bar
// hears at once what is due now.
bool set_task_done(StoreHandle<TaskStore>& tasks, const Clock& clock, const AppHooks& hooks, std::uint64_t id,
                   bool done);
bool edit_task(StoreHandle<TaskStore>& tasks, std::uint64_t id, std::string_view text);
// Removes every task with the identifier.
bool remove_task(StoreHandle<TaskStore>& tasks, std::uint64_t id);
// `new_index` counts open tasks only (move_open_task_item); a done task does not move.
bool reorder_task(StoreHandle<TaskStore>& tasks, std::uint64_t id, std::uint64_t new_index);
// Sets or clears the due time and re-arms the reminder; the next watcher pass picks it up.
bool set_task_due(StoreHandle<TaskStore>& tasks, std::uint64_t id, std::optional<std::uint64_t> due_ts);
bool set_task_recurrence(StoreHandle<TaskStore>& tasks, std::uint64_t id,
                         std::optional<Recurrence> recurrence);
bool acknowledge_reminder(StoreHandle<TaskStore>& tasks, const AppHooks& hooks, std::uint64_t id);

// One watcher pass: sends the bar window the earliest due reminder (equal due times in list order),
// or null when none is due or the store is not filled, every time, changed or not. The bar shows the
// same reminder again on each pass until it is done, acknowledged, moved on, re-scheduled or removed.
// Nothing is sent before the application handle is published.
void check_due_reminders(StoreHandle<TaskStore>& tasks, const Clock& clock, ApplicationHandle& app);

// The watcher thread's body: a check every 15 s, the first one period after the start. The program
// never stops it; a stop request ends it after the pass during which it came.
void reminder_ticker_thread(StoreHandle<TaskStore>& tasks, Clock& clock, ApplicationHandle& app,
                            std::stop_token stop = {});

}  // namespace nuvra
