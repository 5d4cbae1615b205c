#include "app/actions/pullup_lists.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <variant>
#include <vector>

#include "app/records/history_records.h"
#include "app/records/note_records.h"
#include "app/records/task_records.h"

namespace nuvra {
namespace {

ListPage empty_page(ListKind kind) {
  ListPage page;
  page.kind = kind;
  return page;
}

// Sorts by the key, keeping the stored order among equal keys (the libraries' stable sort leans on a
// buffer helper that C++23 deprecates).
template <class Item, class Before>
void sort_keeping_order(std::vector<Item>& items, Before before) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
    if (before(items[a], items[b])) return true;
    if (before(items[b], items[a])) return false;
    return a < b;
  });
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (const std::size_t index : order) sorted.push_back(std::move(items[index]));
  items = std::move(sorted);
}

ListItem task_item(const TaskItem& task) { return {task.id, task.text, task.due_ts, std::nullopt}; }

ListPage open_tasks_page(StoreHandle<TaskStore>& tasks) {
  ListPage page = empty_page(ListKind::Tasks);
  for (const TaskItem& task : snapshot_tasks(tasks)) {
    if (!task.done) page.items.push_back(task_item(task));
  }
  return page;
}

ListPage reminders_page(StoreHandle<TaskStore>& tasks) {
  std::vector<TaskItem> reminders = snapshot_tasks(tasks);
  std::erase_if(reminders, [](const TaskItem& task) { return task.done || !task.due_ts; });
  sort_keeping_order(reminders, [](const TaskItem& a, const TaskItem& b) { return *a.due_ts < *b.due_ts; });
  ListPage page = empty_page(ListKind::Reminders);
  for (const TaskItem& task : reminders) page.items.push_back(task_item(task));
  return page;
}

// Newest edit first, the note's text (its title is not shown).
ListPage notes_page(StoreHandle<NoteStore>& notes) {
  std::vector<Note> sorted = snapshot_notes(notes);
  sort_keeping_order(sorted, [](const Note& a, const Note& b) { return a.updated_ts > b.updated_ts; });
  ListPage page = empty_page(ListKind::Notes);
  for (const Note& note : sorted) page.items.push_back({note.id, note.text, std::nullopt, note.updated_ts});
  return page;
}

ListPage history_list_page(StoreHandle<StatsStore>& stats, std::optional<std::string> tag,
                           std::optional<std::string> query) {
  HistoryPage found = query_history_page(stats, tag, query, 0, pullup_history_page_size);
  ListPage page = empty_page(ListKind::History);
  // The tag as the history spells it: a spoken "Work" shows the stored "work".
  if (tag) page.tag = history_tag_spelling(stats, *tag);
  page.query = std::move(query);
  page.items = std::move(found.items);
  page.more = found.more;
  return page;
}

}  // namespace

ListPage pullup_list_page(PersonalRecords& records, const PullUpTarget& request) {
  if (std::holds_alternative<pull_up::Tasks>(request)) return open_tasks_page(records.tasks);
  if (std::holds_alternative<pull_up::Reminders>(request)) return reminders_page(records.tasks);
  if (std::holds_alternative<pull_up::Notes>(request)) return notes_page(records.notes);
  if (const auto* history = std::get_if<pull_up::History>(&request)) {
    return history_list_page(records.stats, history->tag, std::nullopt);
  }
  return history_list_page(records.stats, std::nullopt, std::get<pull_up::HistorySearch>(request).query);
}

void show_pullup_list(const RecordActionServices& services, const PullUpTarget& request) {
  services.windows.emit(bar_window_label, flowbar_pullup_event,
                        serialize_list_page(pullup_list_page(services.records, request)));
}

}  // namespace nuvra
