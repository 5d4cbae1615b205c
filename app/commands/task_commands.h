#pragma once

#include <cstdio>
#include <expected>
#include <string>

#include "app/hooks/app_hooks.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/task_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// The hub's task commands (task_records.h does the work). Each reads its arguments by key from the
// call's arguments object; a missing argument, or one of the wrong type or form, is the argument error,
// answered before anything is looked at or changed. Answers are JSON texts: a task in its UI form, an
// array of them, true or false, or null. While the store's handle is not filled, get_tasks answers
// [], add_task null and the others false.

// The UI form of a task: {"id","text","done","created_ts","due_ts","acknowledged","recurrence"}, every
// key present, an absent due time or recurrence as null.
std::string serialize_task_item(const TaskItem& task);

// Every task in list order.
std::string get_tasks_command(StoreHandle<TaskStore>& tasks);
// "text": the new task, or null for a blank text, an unfilled handle or a failed save.
[[nodiscard]] std::expected<std::string, JsonError> add_task_command(StoreHandle<TaskStore>& tasks,
                                                                     const Clock& clock,
                                                                     const JsonNode& arguments,
                                                                     std::FILE* log = stderr);
// "id", "done".
[[nodiscard]] std::expected<std::string, JsonError> set_task_done_command(StoreHandle<TaskStore>& tasks,
                                                                          const Clock& clock,
                                                                          const AppHooks& hooks,
                                                                          const JsonNode& arguments);
// "id", "text".
[[nodiscard]] std::expected<std::string, JsonError> edit_task_command(StoreHandle<TaskStore>& tasks,
                                                                      const JsonNode& arguments);
// "id".
[[nodiscard]] std::expected<std::string, JsonError> remove_task_command(StoreHandle<TaskStore>& tasks,
                                                                        const JsonNode& arguments);
// "id", "newIndex" (among the open tasks).
[[nodiscard]] std::expected<std::string, JsonError> reorder_task_command(StoreHandle<TaskStore>& tasks,
                                                                         const JsonNode& arguments);
// "id", "dueTs": Unix seconds; null or absent clears the due time.
[[nodiscard]] std::expected<std::string, JsonError> set_task_due_command(StoreHandle<TaskStore>& tasks,
                                                                         const JsonNode& arguments);
// "id", "recurrence": "daily" or "weekly"; null or absent clears it.
[[nodiscard]] std::expected<std::string, JsonError> set_task_recurrence_command(StoreHandle<TaskStore>& tasks,
                                                                                const JsonNode& arguments);
// "id".
[[nodiscard]] std::expected<std::string, JsonError> acknowledge_reminder_command(
    StoreHandle<TaskStore>& tasks, const AppHooks& hooks, const JsonNode& arguments);

}  // namespace nuvra
