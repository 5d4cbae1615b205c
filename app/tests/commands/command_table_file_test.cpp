#include "app/commands/command_table_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/commands/command_table.h"

namespace nuvra {
namespace {

// The pages' tests check their wrappers against the file the build wrote: it must be this table's.
TEST(CommandTableFile, TheBuildsFileHoldsTheTableTheProgramIsBuiltWith) {
  std::ifstream file(NUVRA_COMMAND_TABLE_FILE, std::ios::binary);
  ASSERT_TRUE(file) << NUVRA_COMMAND_TABLE_FILE;
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), command_table_file_text());
}

TEST(CommandTableFile, ListsAChoicesValuesAndAnOptionalArgument) {
  const std::string text = command_table_file_text();
  EXPECT_THAT(text, ::testing::HasSubstr(R"(      "name": "set_task_recurrence",
      "runs": "main",
      "rejects": "never",
      "answer": "boolean",
      "arguments": [
        {
          "key": "id",
          "type": "u64",
          "optional": false
        },
        {
          "key": "recurrence",
          "type": "choice",
          "optional": true,
          "choice": "Recurrence",
          "values": [
            "daily",
            "weekly"
          ]
        }
      ])"));
}

bool is_lower_snake_case(std::string_view name) {
  return !name.empty() && std::islower(static_cast<unsigned char>(name.front())) &&
         name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string_view::npos;
}

bool is_lower_camel_case(std::string_view key) {
  if (key.empty() || !std::islower(static_cast<unsigned char>(key.front()))) return false;
  for (const char c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// What the pages and the dispatcher's lookup rely on: one row per name, names of 8 to 36 bytes in
// snake case, argument keys in lower camel case and each once per command.
TEST(CommandTable, NamesAndKeysKeepTheirForm) {
  std::set<std::string_view> names;
  for (const UiCommand& command : ui_command_table) {
    SCOPED_TRACE(command.name);
    EXPECT_TRUE(names.insert(command.name).second) << "listed twice";
    EXPECT_TRUE(is_lower_snake_case(command.name));
    EXPECT_GE(command.name.size(), 8u);
    EXPECT_LE(command.name.size(), 36u);
    std::set<std::string_view> keys;
    for (const CommandArgument& argument : command.arguments()) {
      EXPECT_TRUE(is_lower_camel_case(argument.key)) << argument.key;
      EXPECT_TRUE(keys.insert(argument.key).second) << argument.key << " taken twice";
      EXPECT_EQ(argument.type == ArgumentType::Choice, !argument.choices.empty()) << argument.key;
    }
  }
}

}  // namespace
}  // namespace nuvra
