/*
 * Holds the operations on the task list and its conversion to and from JSON. The editing functions
 * look a task up by identifier, change the passed record in place and report whether they did;
 * they neither lock nor save. Completing and dismissing share one helper that moves a recurring
 * reminder to its next due time. Completions are counted in one place, so the counter and the log
 * are raised together.
 */
#include "core/records/task_store.h"

#include <algorithm>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/stores/store_arithmetic.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// The field calls hand back plain values, so a missing or malformed field shows up in the result
// of finish; the item means nothing before that.
[[nodiscard]] std::expected<TaskItem, JsonError> read_task_item(const JsonNode& node) {
  JsonRecordReader fields(node);
  TaskItem item;
  item.id = fields.required("id", read_u64);
  item.text = fields.required("text", read_string);
  item.done = fields.required("done", read_bool);
  item.created_ts = fields.required("created_ts", read_u64);
  item.due_ts = fields.optional("due_ts", read_u64);
  item.acknowledged = fields.defaulted("acknowledged", read_bool, false);
  item.recurrence = fields.optional("recurrence", read_enum(recurrence_json_names));
  return fields.finish(std::move(item));
}

// An object with none of the keys reads as the same empty store that default_task_store gives.
// Identifiers are not compared with each other here, so later lookups can meet duplicates.
[[nodiscard]] std::expected<TaskStore, JsonError> read_task_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  TaskStore store;
  store.items = fields.defaulted("items", read_array_of(read_task_item), {});
  store.lifetime_completed = fields.defaulted("lifetime_completed", read_u64, 0);
  store.completion_log = fields.defaulted("completion_log", read_array_of(read_u64), {});
  return fields.finish(std::move(store));
}

// Searches in list order, so the first of two equal identifiers wins. Inserting into or erasing
// from the list invalidates the iterator.
std::vector<TaskItem>::iterator find_task(TaskStore& store, std::uint64_t id) {
  return std::ranges::find(store.items, id, &TaskItem::id);
}

// A recurring reminder moves on by one period from its stored due time, which may still lie in the
// past, and is armed again. Answers whether the task was one.
bool advance_recurring_reminder(TaskItem& task) {
  // Without a recurrence there is no period, and without a due time nothing to add it to. The task
  // is then left untouched for the caller to handle.
  if (!task.recurrence || !task.due_ts) return false;
  // One call adds one period, whatever the current time. A daily reminder due at 1,000,000 moves
  // to 1,086,400; if it is already 1,200,000, it takes three calls to reach a future time,
  // 1,259,200.
  task.due_ts = saturating_add(*task.due_ts, recurrence_period_seconds(*task.recurrence));
  task.acknowledged = false;
  return true;
}

// At the largest value the counter stays put instead of wrapping to 0, while the log still gains
// an entry.
void count_completion(TaskStore& store, std::uint64_t now) {
  store.lifetime_completed = saturating_add(store.lifetime_completed, 1);
  store.completion_log.push_back(now);
}

}  // namespace

// Everything but Daily gets seven days, so a further enumerator would need its own case here.
std::uint64_t recurrence_period_seconds(Recurrence recurrence) {
  return recurrence == Recurrence::Daily ? 86'400 : 604'800;
}

TaskStore default_task_store() { return {}; }

nlohmann::ordered_json task_item_json(const TaskItem& item) {
  Json json = Json::object();
  json["id"] = item.id;
  json["text"] = item.text;
  json["done"] = item.done;
  json["created_ts"] = item.created_ts;
  json["due_ts"] = json_or_null(item.due_ts);
  json["acknowledged"] = item.acknowledged;
  // The name comes from the table the reader uses, so a written recurrence reads back as the same
  // value.
  json["recurrence"] =
      item.recurrence ? Json(json_enum_name(recurrence_json_names, *item.recurrence)) : Json(nullptr);
  return json;
}

std::expected<std::string, JsonError> serialize_task_store(const TaskStore& store) {
  // Created as an array because a default Json is null, which the reader refuses for this key; an
  // empty list is thus written as an empty array.
  Json items = Json::array();
  for (const TaskItem& item : store.items) items.push_back(task_item_json(item));
  Json json = Json::object();
  json["items"] = std::move(items);
  json["lifetime_completed"] = store.lifetime_completed;
  json["completion_log"] = Json(store.completion_log);
  return write_json_pretty(json);
}

std::expected<TaskStore, JsonError> deserialize_task_store(std::string_view text) {
  return read_json_text(text, read_task_store);
}

TaskStore open_tasks_store(const std::filesystem::path& path) { return open_json_store(tasks_store, path); }

std::expected<void, StoreError> save_tasks_store(const TaskStore& store, const std::filesystem::path& path) {
  return save_json_store(tasks_store, store, path);
}

StoreResetResult reset_tasks_store(StoreHandle<TaskStore>& handle) { return reset_locked_store(handle); }

std::optional<TaskItem> add_task_record(TaskStore& store, std::string_view text, std::uint64_t now) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return std::nullopt;
  // No identifier is left once the largest possible one is in use; the store has not been changed
  // at this point.
  const std::optional<std::uint64_t> id = next_record_id(store.items);
  if (!id) return std::nullopt;
  store.items.push_back(TaskItem{.id = *id,
                                 .text = std::string(trimmed),
                                 .done = false,
                                 .created_ts = now,
                                 .due_ts = std::nullopt,
                                 .acknowledged = false,
                                 .recurrence = std::nullopt});
  return store.items.back();
}

bool set_task_item_text(TaskStore& store, std::uint64_t id, std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return false;
  const auto task = find_task(store, id);
  if (task == store.items.end()) return false;
  task->text = trimmed;
  return true;
}

bool acknowledge_task_item(TaskStore& store, std::uint64_t id) {
  const auto task = find_task(store, id);
  if (task == store.items.end()) return false;
  // A one-time reminder stays in the list, open but no longer announced, until a new due time
  // re-arms it. Neither path counts a completion.
  if (!advance_recurring_reminder(*task)) task->acknowledged = true;
  return true;
}

// The references point at the vector's elements, so adding, removing or moving tasks can leave
// them dangling even while the caller still holds the store.
std::vector<std::reference_wrapper<const TaskItem>> due_reminder_tasks(const TaskStore& store,
                                                                       std::uint64_t now) {
  std::vector<std::reference_wrapper<const TaskItem>> due;
  for (const TaskItem& task : store.items) {
    if (!task.done && !task.acknowledged && task.due_ts && *task.due_ts <= now) due.emplace_back(task);
  }
  // By due time; equal ones keep their list order, which is their order in the store's array.
  std::ranges::sort(due, [](const TaskItem& a, const TaskItem& b) {
    // The filter above admits only tasks with a due time, so both can be dereferenced. Within one
    // vector a lower address means an earlier task, which gives ties a fixed order although this
    // sort is not stable.
    return *a.due_ts != *b.due_ts ? *a.due_ts < *b.due_ts : std::less<const TaskItem*>()(&a, &b);
  });
  return due;
}

// A recurrence is accepted without a due time, but has no effect on completing or dismissing until
// one is set.
bool set_task_item_recurrence(TaskStore& store, std::uint64_t id, std::optional<Recurrence> recurrence) {
  const auto task = find_task(store, id);
  if (task == store.items.end()) return false;
  task->recurrence = recurrence;
  return true;
}

bool erase_task_item(TaskStore& store, std::uint64_t id) {
  return std::erase_if(store.items, [&](const TaskItem& task) { return task.id == id; }) > 0;
}

// The index counts open tasks after the moved one is taken out. With open A, done X, open B, open
// C, moving A to 1 leaves X, B, C; C is open number 1, so the result is X, B, A, C.
bool move_open_task_item(TaskStore& store, std::uint64_t id, std::uint64_t new_index) {
  auto& items = store.items;
  const auto found =
      std::ranges::find_if(items, [&](const TaskItem& task) { return task.id == id && !task.done; });
  if (found == items.end()) return false;
  // Taken out before the erase, which destroys the element and invalidates the iterator.
  TaskItem moved = std::move(*found);
  items.erase(found);

  std::uint64_t open_seen = 0;
  auto target = items.end();
  for (auto task = items.begin(); task != items.end(); ++task) {
    if (task->done) continue;
    if (open_seen == new_index) {
      target = task;
      break;
    }
    ++open_seen;
  }
  items.insert(target, std::move(moved));
  return true;
}

// Setting the same due time again also re-arms the reminder. Removing it keeps the recurrence,
// which applies again once a due time returns.
bool set_task_item_due(TaskStore& store, std::uint64_t id, std::optional<std::uint64_t> due_ts) {
  const auto task = find_task(store, id);
  if (task == store.items.end()) return false;
  task->due_ts = due_ts;
  task->acknowledged = false;
  return true;
}

bool set_task_item_done(TaskStore& store, std::uint64_t id, bool done, std::uint64_t now) {
  const auto task = find_task(store, id);
  if (task == store.items.end()) return false;
  if (!done) {
    // The done test keeps a repeated call from lowering the counter twice, and the zero test keeps
    // the unsigned counter from wrapping to its largest value.
    if (task->done && store.lifetime_completed > 0) --store.lifetime_completed;
    task->done = false;
    return true;
  }
  // Tried before the done test, so two calls in a row on a recurring reminder move it two periods
  // and count two completions.
  if (advance_recurring_reminder(*task)) {
    count_completion(store, now);
  } else if (!task->done) {
    task->done = true;
    count_completion(store, now);
  }
  return true;
}

}  // namespace nuvra
