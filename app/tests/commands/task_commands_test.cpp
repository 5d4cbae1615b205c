/*
 * Runs the task commands on a store handle with a fake clock, hooks and a captured log, and checks
 * answers, memory, the saved file and hook runs. Argument text is parsed strictly and passed to a
 * command, mostly looked up by name in a table that binds each command to what it needs. Tests
 * fill the handle first, except the one about an unfilled store. Filling does not save, so a file
 * on disk shows that a command did.
 */
#include "app/commands/task_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "core/tests/stores/store_file_test.h"
#include "platform/fake/fake_clock.h"

namespace nuvra {
namespace {

using test::FakeClock;
using ::testing::ElementsAre;

using TaskCommandAnswer = std::expected<std::string, JsonError>;

// Read by the captureless lambdas that give the handles their folder, which cannot reach the
// fixture's own members.
std::filesystem::path task_commands_data_folder;

// The values are positional: id, text, done, creation time, due time, acknowledged, recurrence.
// The fixed creation time 100 is what the expected JSON and records repeat.
TaskItem task_commands_item(std::uint64_t id, std::string text, bool done = false) {
  return {id, std::move(text), done, 100, std::nullopt, false, std::nullopt};
}

std::vector<std::string> task_commands_texts(const TaskStore& store) {
  std::vector<std::string> texts;
  for (const TaskItem& item : store.items) texts.push_back(item.text);
  return texts;
}

class TaskCommandsTest : public test::StoreFileTest {
 protected:
  TaskCommandsTest() : StoreFileTest("tasks", "data/todos.json") {
    // Set in the body because the folder belongs to the base class. Nothing creates "data"
    // beforehand, so its absence can prove that nothing was saved.
    task_commands_data_folder = folder / "data";
  }

  // Returns a copy, which stays as it was while later commands change the store. On an unfilled
  // handle value() throws, so the test has to fill it first.
  TaskStore in_memory() {
    return tasks.read([](const TaskStore& store) { return store; }).value();
  }

  // Runs a command on the arguments given as JSON text.
  template <class Command>
  TaskCommandAnswer call(Command command, std::string_view arguments) {
    const auto parsed = parse_strict_json(arguments);
    if (!parsed) {
      // Tells a typing mistake in a test from a refusal by the command, since both would otherwise
      // come back as a JsonError.
      ADD_FAILURE() << "bad test arguments: " << arguments;
      return std::unexpected(parsed.error());
    }
    return command(JsonNode(*parsed));
  }

  // Every command with an argument object, as the command layer calls it.
  std::vector<std::pair<std::string, std::function<TaskCommandAnswer(const JsonNode&)>>> commands() {
    // The wrappers even out the different parameters: adding needs the clock and the log, and
    // completing and acknowledging need the hooks. The others get the store alone, so they have no
    // way to run a hook.
    return {
        {"add_task", [this](const JsonNode& a) { return add_task_command(tasks, clock, a, log.file()); }},
        {"set_task_done",
         [this](const JsonNode& a) { return set_task_done_command(tasks, clock, hooks, a); }},
        {"edit_task", [this](const JsonNode& a) { return edit_task_command(tasks, a); }},
        {"remove_task", [this](const JsonNode& a) { return remove_task_command(tasks, a); }},
        {"reorder_task", [this](const JsonNode& a) { return reorder_task_command(tasks, a); }},
        {"set_task_due", [this](const JsonNode& a) { return set_task_due_command(tasks, a); }},
        {"set_task_recurrence", [this](const JsonNode& a) { return set_task_recurrence_command(tasks, a); }},
        {"acknowledge_reminder",
         [this](const JsonNode& a) { return acknowledge_reminder_command(tasks, hooks, a); }},
    };
  }

  TaskCommandAnswer call_named(const std::string& name, std::string_view arguments) {
    for (auto& [command_name, command] : commands()) {
      if (command_name == name) return call(command, arguments);
    }
    // An unknown name fails the test here; the empty answer only lets the caller go on.
    ADD_FAILURE() << "no command " << name;
    return "";
  }

  StoreHandle<TaskStore> tasks{tasks_store, [] { return task_commands_data_folder; }};
  FakeClock clock;
  AppHooks hooks;
  test::CapturedLog log;
};

TEST_F(TaskCommandsTest, TasksAreAnsweredInTheirUiFormWithEveryKey) {
  // This task has every optional field set and the next has none, so the expected JSON shows both
  // forms: a field without a value is written as null and not left out.
  TaskItem reminder{7, "Call \"Ana\"", true, 1'700'000'000, 1'700'003'600, true, Recurrence::Weekly};
  tasks.fill(TaskStore{{reminder, task_commands_item(8, "plain")}, 1, {5}});

  EXPECT_EQ(serialize_task_item(reminder),
            R"({"id":7,"text":"Call \"Ana\"","done":true,"created_ts":1700000000,"due_ts":1700003600,)"
            R"("acknowledged":true,"recurrence":"weekly"})");
  EXPECT_EQ(get_tasks_command(tasks),
            "[" + serialize_task_item(reminder) +
                R"(,{"id":8,"text":"plain","done":false,"created_ts":100,"due_ts":null,"acknowledged":false,)"
                R"("recurrence":null}])");

  // The text is trimmed, the id follows the highest one, 8, and the creation time is the fake
  // clock's starting time.
  EXPECT_EQ(call_named("add_task", R"({"text":"  new one "})"),
            R"({"id":9,"text":"new one","done":false,"created_ts":1700000000,"due_ts":null,)"
            R"("acknowledged":false,"recurrence":null})");
  // A text that is blank once trimmed adds no task, and null stands where the new task would be.
  EXPECT_EQ(call_named("add_task", R"({"text":" \t"})"), "null");
  EXPECT_EQ(task_commands_texts(open_tasks_store(path)),
            (std::vector<std::string>{"Call \"Ana\"", "plain", "new one"}));
}

TEST_F(TaskCommandsTest, AnUnfilledStoreAnswersAnEmptyListNullAndFalse) {
  EXPECT_EQ(get_tasks_command(tasks), "[]");
  // The arguments are all valid, so the answers come from the unfilled store and not from a
  // refusal.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"add_task", R"({"text":"a"})"},
      {"set_task_done", R"({"id":0,"done":true})"},
      {"edit_task", R"({"id":0,"text":"a"})"},
      {"remove_task", R"({"id":0})"},
      {"reorder_task", R"({"id":0,"newIndex":0})"},
      {"set_task_due", R"({"id":0,"dueTs":5})"},
      {"set_task_recurrence", R"({"id":0,"recurrence":"daily"})"},
      {"acknowledge_reminder", R"({"id":0})"},
  };
  for (const auto& [name, arguments] : cases) {
    // Adding answers with a task and so has null for none; the other commands answer whether they
    // changed or found one.
    EXPECT_EQ(call_named(name, arguments), name == "add_task" ? "null" : "false") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

TEST_F(TaskCommandsTest, ReorderCountsPlacesAmongOpenTasks) {
  struct Case {
    std::uint64_t id;
    std::uint64_t new_index;
    const char* answer;
    std::vector<std::string> after;
  };
  // B is done, so the places count A, C and D alone. Moving A to place 1 first takes it out, which
  // leaves C at 0 and D at 1, and puts it before D: B, C, A, D. Place 5 is past the end and puts
  // it after D. B itself is refused because it is done, and id 9 because it does not exist.
  const Case cases[] = {
      {3, 0, "true", {"D", "A", "B", "C"}},  {0, 1, "true", {"B", "C", "A", "D"}},
      {0, 5, "true", {"B", "C", "D", "A"}},  {1, 0, "false", {"A", "B", "C", "D"}},
      {9, 0, "false", {"A", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " to " + std::to_string(c.new_index));
    // Each case needs the starting order again, so it gets its own handle, and the command is
    // called on that instead of by name, which would use the fixture's.
    StoreHandle<TaskStore> handle(tasks_store, [] { return task_commands_data_folder; });
    handle.fill(TaskStore{{task_commands_item(0, "A"), task_commands_item(1, "B", true),
                           task_commands_item(2, "C"), task_commands_item(3, "D")},
                          1,
                          {}});
    const std::string arguments =
        R"({"id":)" + std::to_string(c.id) + R"(,"newIndex":)" + std::to_string(c.new_index) + "}";
    EXPECT_EQ(call([&](const JsonNode& a) { return reorder_task_command(handle, a); }, arguments), c.answer);
    EXPECT_EQ(task_commands_texts(handle.read([](const TaskStore& store) { return store; }).value()),
              c.after);
  }
}

TEST_F(TaskCommandsTest, DueTimeAndRecurrenceAreClearedByNullOrAbsence) {
  // Starts out due and acknowledged, so that the new due time below can be seen to reset the
  // acknowledgement.
  TaskItem dismissed{0, "A", false, 100, 50, true, Recurrence::Daily};
  tasks.fill(TaskStore{{dismissed}, 0, {}});

  // The largest 64-bit value, 2^64 - 1, has to arrive exactly; a detour through a double would
  // round it.
  EXPECT_EQ(call_named("set_task_due", R"({"id":0,"dueTs":18446744073709551615})"), "true");
  EXPECT_EQ(in_memory().items[0].due_ts, 18'446'744'073'709'551'615u);
  EXPECT_FALSE(in_memory().items[0].acknowledged);
  EXPECT_EQ(call_named("set_task_due", R"({"id":0,"dueTs":null})"), "true");
  EXPECT_EQ(in_memory().items[0].due_ts, std::nullopt);
  // Sets a value first, as the last step left none and a call without the key would have nothing
  // to clear.
  ASSERT_EQ(call_named("set_task_due", R"({"id":0,"dueTs":60})"), "true");
  EXPECT_EQ(call_named("set_task_due", R"({"id":0})"), "true");
  EXPECT_EQ(in_memory().items[0].due_ts, std::nullopt);
  // A key the command does not take is passed over.
  EXPECT_EQ(call_named("set_task_due", R"({"id":0,"dueTs":70,"due_ts":80})"), "true");
  EXPECT_EQ(in_memory().items[0].due_ts, 70u);
  // With the due time gone, the steps below also show that a recurrence can be set on a task that
  // is not due.
  ASSERT_EQ(call_named("set_task_due", R"({"id":0,"dueTs":null})"), "true");

  EXPECT_EQ(call_named("set_task_recurrence", R"({"id":0,"recurrence":"weekly"})"), "true");
  EXPECT_EQ(in_memory().items[0].recurrence, Recurrence::Weekly);
  EXPECT_EQ(call_named("set_task_recurrence", R"({"id":0,"recurrence":null})"), "true");
  EXPECT_EQ(in_memory().items[0].recurrence, std::nullopt);
  ASSERT_EQ(call_named("set_task_recurrence", R"({"id":0,"recurrence":"daily"})"), "true");
  EXPECT_EQ(call_named("set_task_recurrence", R"({"id":0})"), "true");
  EXPECT_EQ(in_memory().items[0].recurrence, std::nullopt);
  // Compares the file with memory after the last change, so the commands have saved what they
  // answered.
  EXPECT_EQ(open_tasks_store(path), in_memory());
}

TEST_F(TaskCommandsTest, AMissingOrMistypedArgumentIsRefusedAndChangesNothing) {
  TaskItem reminder{0, "A", false, 100, 50, false, std::nullopt};
  tasks.fill(TaskStore{{reminder, task_commands_item(1, "B")}, 0, {}});
  int hook_runs = 0;
  // Counts into a local, which has to live as long as commands are called in this test.
  hooks.check_due_reminders.set([&] { ++hook_runs; });
  struct Case {
    const char* command;
    const char* arguments;
    JsonErrorKind kind;
  };
  // A number that is no unsigned 64-bit integer is InvalidNumber: negative, with a fraction,
  // written as 1e9, or 2^64, one past the largest. Text in place of a number is WrongType, and so
  // is null for a required field. A misspelt key such as "ids" or "new_index" counts as missing,
  // and recurrence names are matched with their case, so "Daily" is unknown.
  const Case cases[] = {
      {"add_task", "{}", JsonErrorKind::MissingField},
      {"add_task", R"({"text":null})", JsonErrorKind::WrongType},
      {"add_task", R"({"text":5})", JsonErrorKind::WrongType},
      {"add_task", R"(["text"])", JsonErrorKind::WrongType},
      {"set_task_done", R"({"id":0})", JsonErrorKind::MissingField},
      {"set_task_done", R"({"done":true})", JsonErrorKind::MissingField},
      {"set_task_done", R"({"id":0,"done":"yes"})", JsonErrorKind::WrongType},
      {"set_task_done", R"({"id":-1,"done":true})", JsonErrorKind::InvalidNumber},
      {"set_task_done", R"({"id":"0","done":true})", JsonErrorKind::WrongType},
      {"edit_task", R"({"id":0})", JsonErrorKind::MissingField},
      {"edit_task", R"({"id":0.5,"text":"x"})", JsonErrorKind::InvalidNumber},
      {"remove_task", R"({"id":null})", JsonErrorKind::WrongType},
      {"remove_task", R"({"ids":0})", JsonErrorKind::MissingField},
      {"reorder_task", R"({"id":0})", JsonErrorKind::MissingField},
      {"reorder_task", R"({"id":0,"newIndex":-1})", JsonErrorKind::InvalidNumber},
      {"reorder_task", R"({"id":0,"new_index":1})", JsonErrorKind::MissingField},
      {"set_task_due", R"({"id":0,"dueTs":-5})", JsonErrorKind::InvalidNumber},
      {"set_task_due", R"({"id":0,"dueTs":1.5})", JsonErrorKind::InvalidNumber},
      {"set_task_due", R"({"id":0,"dueTs":1e9})", JsonErrorKind::InvalidNumber},
      {"set_task_due", R"({"id":0,"dueTs":18446744073709551616})", JsonErrorKind::InvalidNumber},
      {"set_task_due", R"({"id":0,"dueTs":"100"})", JsonErrorKind::WrongType},
      {"set_task_due", R"({"dueTs":100})", JsonErrorKind::MissingField},
      {"set_task_recurrence", R"({"id":0,"recurrence":"monthly"})", JsonErrorKind::UnknownName},
      {"set_task_recurrence", R"({"id":0,"recurrence":"Daily"})", JsonErrorKind::UnknownName},
      {"set_task_recurrence", R"({"id":0,"recurrence":1})", JsonErrorKind::WrongType},
      {"acknowledge_reminder", "{}", JsonErrorKind::MissingField},
      {"acknowledge_reminder", "null", JsonErrorKind::WrongType},
  };
  const TaskStore before = in_memory();
  for (const Case& c : cases) {
    const TaskCommandAnswer answer = call_named(c.command, c.arguments);
    // Has to be an ASSERT, because asking a successful answer for its error is undefined.
    ASSERT_FALSE(answer) << c.command << " " << c.arguments;
    EXPECT_EQ(answer.error().kind, c.kind) << c.command << " " << c.arguments;
  }
  EXPECT_EQ(in_memory(), before);
  EXPECT_FALSE(std::filesystem::exists(path));
  // The first task has a due time, so a reminder check would have something to look at; a refused
  // command must not start one.
  EXPECT_EQ(hook_runs, 0);
  EXPECT_EQ(log.text(), "");
}

TEST_F(TaskCommandsTest, CompletingAndAcknowledgingAnswerWhetherTheTaskExists) {
  tasks.fill(TaskStore{{task_commands_item(0, "A")}, 0, {}});
  int hook_runs = 0;
  hooks.check_due_reminders.set([&] { ++hook_runs; });

  EXPECT_EQ(call_named("set_task_done", R"({"id":0,"done":true})"), "true");
  // Completing a task that is already done still answers true, since the task exists, but must not
  // count again: lifetime_completed is 1 at the end.
  EXPECT_EQ(call_named("set_task_done", R"({"id":0,"done":true})"), "true");
  EXPECT_EQ(call_named("set_task_done", R"({"id":3,"done":true})"), "false");
  EXPECT_EQ(call_named("acknowledge_reminder", R"({"id":0})"), "true");
  EXPECT_EQ(call_named("acknowledge_reminder", R"({"id":3})"), "false");
  // Here false does not mean that the task is missing: a text that is blank once trimmed is
  // refused and the old one stays.
  EXPECT_EQ(call_named("edit_task", R"({"id":0,"text":"  "})"), "false");
  EXPECT_EQ(call_named("edit_task", R"({"id":0,"text":" A2 "})"), "true");
  // One run for each of the three true answers from completing and acknowledging. The two calls
  // for id 3 add none, and edits are not given the hooks.
  EXPECT_EQ(hook_runs, 3);

  const TaskStore saved = open_tasks_store(path);
  // The task was acknowledged although it has no due time, and the edited text was saved trimmed.
  EXPECT_THAT(saved.items, ElementsAre(TaskItem{0, "A2", true, 100, std::nullopt, true, std::nullopt}));
  EXPECT_EQ(saved.lifetime_completed, 1u);
  EXPECT_EQ(call_named("remove_task", R"({"id":0})"), "true");
  // Once removed, the id is unknown, so the same call now answers false.
  EXPECT_EQ(call_named("remove_task", R"({"id":0})"), "false");
  EXPECT_EQ(get_tasks_command(tasks), "[]");
}

}  // namespace
}  // namespace nuvra
