#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_enum.h"
#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"
#include "core/stores/store_handle.h"
#include "core/stores/store_reset.h"

namespace nuvra {

// The user's tasks and reminders, "todos.json" under the store name "tasks". A reminder is a task with
// a due time. The operations below are plain functions on the record: the caller holds the store's
// handle, passes the current time (Unix seconds) and saves after an operation that answered true.
// Every operation acts on the first task with the identifier (a damaged file may hold one twice),
// except erase_task_item, which removes them all; false means the store is untouched.

enum class Recurrence : std::uint8_t { Daily, Weekly };
inline constexpr JsonEnumNames<Recurrence, 2> recurrence_json_names{{"daily", "weekly"}};

// 86,400 s for daily, 604,800 s for weekly.
std::uint64_t recurrence_period_seconds(Recurrence recurrence);

struct TaskItem {
  std::uint64_t id = 0;
  std::string text;
  bool done = false;
  std::uint64_t created_ts = 0;         // Unix seconds
  std::optional<std::uint64_t> due_ts;  // Unix seconds; a task with one is a reminder
  bool acknowledged = false;            // the reminder for the current due time was dismissed
  std::optional<Recurrence> recurrence;

  friend bool operator==(const TaskItem&, const TaskItem&) = default;
};

struct TaskStore {
  std::vector<TaskItem> items;  // open and done, in the user's order
  // Completions counted by set_task_item_done and their times. Marking a task not done lowers the
  // counter (never below 0) but leaves the log as it is.
  std::uint64_t lifetime_completed = 0;
  std::vector<std::uint64_t> completion_log;

  friend bool operator==(const TaskStore&, const TaskStore&) = default;
};

TaskStore default_task_store();
// A task as the file stores it and the pages show it: every key, in the file's order, an absent due
// time or recurrence as null.
nlohmann::ordered_json task_item_json(const TaskItem& item);
// Every key is written; an absent due time or recurrence as null.
[[nodiscard]] std::expected<std::string, JsonError> serialize_task_store(const TaskStore& store);
// The store's three keys are optional and refuse null. A task needs "id", "text", "done" and
// "created_ts"; "acknowledged" defaults to false (null refused); "due_ts" and "recurrence" to none
// (null allowed). "recurrence" is exactly "daily" or "weekly".
[[nodiscard]] std::expected<TaskStore, JsonError> deserialize_task_store(std::string_view text);

inline constexpr JsonStore<TaskStore> tasks_store{"tasks", tasks_file_name, default_task_store,
                                                  serialize_task_store, deserialize_task_store};

// Never fails (json_store.h). `path` is the full path of "todos.json".
TaskStore open_tasks_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_tasks_store(const TaskStore& store,
                                                               const std::filesystem::path& path);

// Replaces a locked store's file with an empty store and unlocks it (store_reset.h).
[[nodiscard]] StoreResetResult reset_tasks_store(StoreHandle<TaskStore>& handle);

// Appends a new open task with the text trimmed of Unicode White_Space, created at `now`, and answers
// a copy. Its identifier is the largest present plus one (0 in an empty store), so the identifier of
// a removed last task comes back. Nothing is added for a blank text, nor when the largest identifier
// is already the largest value. The completion counter and log stay.
std::optional<TaskItem> add_task_record(TaskStore& store, std::string_view text, std::uint64_t now);

// Replaces the text of the first task with the identifier by the text trimmed of Unicode White_Space;
// no time stamp changes. A blank text is refused before any task is looked at.
bool set_task_item_text(TaskStore& store, std::uint64_t id, std::string_view text);

// Dismisses a reminder. A recurring reminder with a due time moves on by one period from its stored due
// time instead and stays armed; anything else becomes acknowledged.
bool acknowledge_task_item(TaskStore& store, std::uint64_t id);

// The reminders to announce at `now`: open, not acknowledged, due at or before `now`, by due time and,
// at equal due times, in list order. The answer refers into the store and must not outlive the
// caller's hold on it.
std::vector<std::reference_wrapper<const TaskItem>> due_reminder_tasks(const TaskStore& store,
                                                                       std::uint64_t now);

// Only the recurrence changes: the due time and the acknowledgement stay.
bool set_task_item_recurrence(TaskStore& store, std::uint64_t id, std::optional<Recurrence> recurrence);

// Removes every task with the identifier; the completion counter and log stay.
bool erase_task_item(TaskStore& store, std::uint64_t id);

// Moves the first open task with the identifier so that it becomes open task number `new_index`
// (from 0), just before the open task now holding that place; an index beyond the other open tasks
// puts it at the very end, after any done task. Done tasks keep their order among themselves,
// though a moved open task may pass them. False, changing nothing, when no open task has the
// identifier.
bool move_open_task_item(TaskStore& store, std::uint64_t id, std::uint64_t new_index);

// Sets or removes the due time and re-arms the reminder (acknowledged false).
bool set_task_item_due(TaskStore& store, std::uint64_t id, std::optional<std::uint64_t> due_ts);

// Marking done counts a completion (counter and `now` in the log), except for a task already done.
// A recurring reminder with a due time is not marked done: it moves on by one period and re-arms,
// and each such call counts. Marking not done lowers the counter when the task was done.
bool set_task_item_done(TaskStore& store, std::uint64_t id, bool done, std::uint64_t now);

}  // namespace nuvra
