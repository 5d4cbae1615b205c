/*
 * Connects the hub's task calls to the task records. A command with arguments reads them all by
 * key, asks argument_error once, and only then calls the one record function that does the work,
 * whose result becomes the JSON answer. Two kinds of failure stay apart: unreadable arguments come
 * back as a JsonError, while a request the records did not carry out is a normal answer of false
 * or null.
 */
#include "app/commands/task_commands.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/commands/json_answers.h"
#include "app/records/task_records.h"
#include "core/json/json_enum.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// The first error met while reading the arguments; nothing may be looked at or changed after one.
std::optional<JsonError> argument_error(JsonRecordReader& fields) {
  // finish needs a value to give back on success; the true is dropped, and only the error matters
  // to the callers.
  if (auto read = fields.finish(true); !read) return std::move(read.error());
  return std::nullopt;
}

}  // namespace

std::string serialize_task_item(const TaskItem& task) { return compact_json_answer(task_item_json(task)); }

std::string get_tasks_command(StoreHandle<TaskStore>& tasks) {
  Json array = Json::array();
  // Adds the JSON object itself, not the text from serialize_task_item, which would land in the
  // array as a quoted string.
  for (const TaskItem& task : snapshot_tasks(tasks)) array.push_back(task_item_json(task));
  return compact_json_answer(array);
}

std::expected<std::string, JsonError> add_task_command(StoreHandle<TaskStore>& tasks, const Clock& clock,
                                                       const JsonNode& arguments, std::FILE* log) {
  JsonRecordReader fields(arguments);
  const std::string text = fields.required("text", read_string);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  const std::optional<TaskItem> task = create_task(tasks, clock, text, log);
  // No task is still a successful call, answered with null, so the page must look at the answer
  // itself to learn whether a task was added.
  return task ? serialize_task_item(*task) : null_json_answer();
}

std::expected<std::string, JsonError> set_task_done_command(StoreHandle<TaskStore>& tasks, const Clock& clock,
                                                            const AppHooks& hooks,
                                                            const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  // Both fields are read before the check, and the first error met is the one reported: a call
  // lacking both id and done is answered with the error for id.
  const bool done = fields.required("done", read_bool);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(set_task_done(tasks, clock, hooks, id, done));
}

std::expected<std::string, JsonError> edit_task_command(StoreHandle<TaskStore>& tasks,
                                                        const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  const std::string text = fields.required("text", read_string);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(edit_task(tasks, id, text));
}

std::expected<std::string, JsonError> remove_task_command(StoreHandle<TaskStore>& tasks,
                                                          const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(remove_task(tasks, id));
}

std::expected<std::string, JsonError> reorder_task_command(StoreHandle<TaskStore>& tasks,
                                                           const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  // Read as unsigned, so a negative index is an argument error and never reaches reorder_task.
  const std::uint64_t new_index = fields.required("newIndex", read_u64);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(reorder_task(tasks, id, new_index));
}

std::expected<std::string, JsonError> set_task_due_command(StoreHandle<TaskStore>& tasks,
                                                           const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  // Absent and null both give an empty optional, which clears the due time: {"id":7} and
  // {"id":7,"dueTs":null} do the same to task 7. A value of the wrong type, as in
  // {"id":7,"dueTs":"soon"}, is an argument error and leaves the task's due time as it was.
  const std::optional<std::uint64_t> due_ts = fields.optional("dueTs", read_u64);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(set_task_due(tasks, id, due_ts));
}

std::expected<std::string, JsonError> set_task_recurrence_command(StoreHandle<TaskStore>& tasks,
                                                                  const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  // Only the names in recurrence_json_names are accepted. Another word, such as "monthly", is an
  // argument error and does not count as absent, so a misspelt recurrence cannot clear the one
  // already set.
  const std::optional<Recurrence> recurrence =
      fields.optional("recurrence", read_enum(recurrence_json_names));
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(set_task_recurrence(tasks, id, recurrence));
}

std::expected<std::string, JsonError> acknowledge_reminder_command(StoreHandle<TaskStore>& tasks,
                                                                   const AppHooks& hooks,
                                                                   const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  if (auto error = argument_error(fields)) return std::unexpected(std::move(*error));
  return bool_json_answer(acknowledge_reminder(tasks, hooks, id));
}

}  // namespace nuvra
