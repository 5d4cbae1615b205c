/*
 * Drives the dictionary commands through JSON arguments and checks the answers against the listed
 * entries, the memory copy and the file. The tests cover a handle not yet filled, edits that merge
 * entries, and arguments that must be refused whole.
 */
#include "app/commands/dictionary_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "app/tests/records/record_handle_test.h"
#include "core/json/json_error.h"

namespace nuvra {
namespace {

using test::command_arguments;

class DictionaryCommandsTest : public test::RecordHandleTest<DictionaryStore> {
 protected:
  DictionaryCommandsTest() : RecordHandleTest(dictionary_store) {}

  template <class Command>
  std::expected<std::string, JsonError> run(Command command, std::string_view arguments) {
    // A named local keeps the parsed arguments alive until the command has returned.
    const nlohmann::json json = command_arguments(arguments);
    return command(handle, JsonNode(json));
  }
};

TEST_F(DictionaryCommandsTest, BeforeStartUpTheListIsEmptyAndChangesAnswerNullOrFalse) {
  EXPECT_EQ(get_dictionary_command(handle), "[]");
  EXPECT_EQ(run(add_dictionary_entry_command, R"({"correct": "a", "mishears": []})"), "null");
  EXPECT_EQ(run(remove_dictionary_entry_command, R"({"correct": "a"})"), "null");
  EXPECT_EQ(run(update_dictionary_entry_command, R"({"oldCorrect": "a", "newCorrect": "b", "mishears": []})"),
            "false");
}

TEST_F(DictionaryCommandsTest, EditsTheEntriesAndListsThemAsViews) {
  // The automatic entry is seeded directly, because entries made by the add command are listed
  // with auto false.
  handle.fill(DictionaryStore{{DictionaryEntry{"Kovi", {"covey"}, DictionarySource::Auto}}});
  EXPECT_EQ(get_dictionary_command(handle), R"([{"correct":"Kovi","mishears":["covey"],"auto":true}])");

  // A new entry keeps its mishears as sent, the repeated one included.
  EXPECT_EQ(run(add_dictionary_entry_command, R"({"correct": "Nuvra", "mishears": ["nueva", "nueva"]})"),
            "null");
  // Adding to an existing entry does skip repeats: COVEY equals covey but for letter case, so only
  // kobe joins. The entry keeps its spelling and stays automatic.
  EXPECT_EQ(run(add_dictionary_entry_command, R"({"correct": "kovi", "mishears": ["COVEY", "kobe"]})"),
            "null");
  EXPECT_EQ(get_dictionary_command(handle),
            R"([{"correct":"Kovi","mishears":["covey","kobe"],"auto":true},)"
            R"({"correct":"Nuvra","mishears":["nueva","nueva"],"auto":false}])");

  // Nuvra takes the name of Kovi, so the two become one. The sent mishear goes after those Kovi
  // had, while Nuvra's own nueva is dropped because the update replaces its list.
  EXPECT_EQ(run(update_dictionary_entry_command,
                R"({"oldCorrect": "nuvra", "newCorrect": "KOVI", "mishears": ["new vra"]})"),
            "true");
  EXPECT_EQ(get_dictionary_command(handle),
            R"([{"correct":"Kovi","mishears":["covey","kobe","new vra"],"auto":false}])")
      << "the merged entry becomes manual";
  EXPECT_EQ(run(update_dictionary_entry_command, R"({"oldCorrect": "x", "newCorrect": "y", "mishears": []})"),
            "false");

  EXPECT_EQ(run(remove_dictionary_entry_command, R"({"correct": "unknown"})"), "null");
  EXPECT_EQ(run(remove_dictionary_entry_command, R"({"correct": "kovi"})"), "null");
  EXPECT_EQ(get_dictionary_command(handle), "[]");
  EXPECT_EQ(on_disk(), DictionaryStore{});
}

TEST_F(DictionaryCommandsTest, AMissingOrMistypedArgumentChangesNothing) {
  handle.fill(DictionaryStore{{DictionaryEntry{"Kovi", {"covey"}, DictionarySource::Manual}}});
  // Copied before the commands run, to compare with at the end.
  const DictionaryStore before = in_memory();
  const auto add = add_dictionary_entry_command;
  const auto remove = remove_dictionary_entry_command;
  const auto update = update_dictionary_entry_command;
  const struct {
    decltype(add) command;
    const char* arguments;
  } cases[] = {
      {add, R"({"correct": "Kovi"})"},
      {add, R"({"correct": "Kovi", "mishears": "kobe"})"},
      {add, R"({"correct": "Kovi", "mishears": ["kobe", 5]})"},
      {add, R"({"mishears": ["kobe"]})"},
      {remove, R"({"correct": null})"},
      {update, R"({"oldCorrect": "Kovi", "mishears": []})"},
      {update, R"({"oldCorrect": "Kovi", "newCorrect": "K", "mishears": null})"},
      {update, R"({"old_correct": "Kovi", "newCorrect": "K", "mishears": []})"},
  };
  // A list with one wrong item is refused whole, so kobe is not added from it, and old_correct
  // does not stand for oldCorrect.
  for (const auto& c : cases) {
    const auto answer = run(c.command, c.arguments);
    EXPECT_FALSE(answer) << c.arguments;
  }
  EXPECT_EQ(in_memory(), before);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace nuvra
