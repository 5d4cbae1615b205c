/*
 * Runs the snippet commands against one store handle and compares their JSON text answers, then
 * the record in memory or on disk. The base fixture owns the handle, which starts unfilled, so a
 * test has to fill it before an edit can take effect. Edits go through run, which turns argument
 * text into a node for the command, while the listing command takes the handle alone and is called
 * directly.
 */
#include "app/commands/snippet_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "app/tests/records/record_handle_test.h"
#include "core/json/json_error.h"

namespace nuvra {
namespace {

using test::command_arguments;

class SnippetCommandsTest : public test::RecordHandleTest<SnippetStore> {
 protected:
  SnippetCommandsTest() : RecordHandleTest(snippets_store) {}

  // A template because the commands are passed as plain functions. The parsed value is a named
  // local, so it outlives the command that works on the node made from it.
  template <class Command>
  std::expected<std::string, JsonError> run(Command command, std::string_view arguments) {
    const nlohmann::json json = command_arguments(arguments);
    return command(handle, JsonNode(json));
  }
};

TEST_F(SnippetCommandsTest, BeforeStartUpTheListIsEmptyAndChangesAnswerNullOrFalse) {
  EXPECT_EQ(get_snippets_command(handle), "[]");
  EXPECT_EQ(run(add_snippet_command, R"({"trigger": "a", "expansion": "b"})"), "null");
  EXPECT_EQ(run(remove_snippet_command, R"({"trigger": "a"})"), "null");
  EXPECT_EQ(run(update_snippet_command, R"({"oldTrigger": "a", "newTrigger": "b", "expansion": "c"})"),
            "false");
}

TEST_F(SnippetCommandsTest, EditsTheSnippetsAndListsThem) {
  handle.fill(SnippetStore{});
  EXPECT_EQ(run(add_snippet_command, R"({"trigger": "My Sig", "expansion": "Ana\n\"A\""})"), "null");
  EXPECT_EQ(run(add_snippet_command, R"({"trigger": "addr", "expansion": "Street 1"})"), "null");
  // Triggers match whatever their case: this replaces the expansion of "My Sig" in place and keeps
  // the first spelling, so the list stays at two.
  EXPECT_EQ(run(add_snippet_command, R"({"trigger": "MY SIG", "expansion": "Bo"})"), "null");
  EXPECT_EQ(get_snippets_command(handle),
            R"([{"trigger":"My Sig","expansion":"Bo"},{"trigger":"addr","expansion":"Street 1"}])");

  // Renaming "addr" to a trigger another snippet already has merges the two: one entry is left,
  // with the other's spelling "My Sig" and the new expansion "Cy".
  EXPECT_EQ(
      run(update_snippet_command, R"({"oldTrigger": "ADDR", "newTrigger": "my sig", "expansion": "Cy"})"),
      "true");
  EXPECT_EQ(get_snippets_command(handle), R"([{"trigger":"My Sig","expansion":"Cy"}])");
  EXPECT_EQ(run(update_snippet_command, R"({"oldTrigger": "addr", "newTrigger": "x", "expansion": "y"})"),
            "false");

  // Removing an unknown trigger answers null just as a real removal does, so the answer alone does
  // not tell them apart.
  EXPECT_EQ(run(remove_snippet_command, R"({"trigger": "addr"})"), "null");
  EXPECT_EQ(run(remove_snippet_command, R"({"trigger": "my sig"})"), "null");
  EXPECT_EQ(get_snippets_command(handle), "[]");
  EXPECT_EQ(on_disk(), SnippetStore{});
}

TEST_F(SnippetCommandsTest, AMissingOrMistypedArgumentChangesNothing) {
  handle.fill(SnippetStore{{{"sig", "Ana"}}});
  // The three share one signature, so the type of the first can serve for the whole table column.
  const auto add = add_snippet_command;
  const auto remove = remove_snippet_command;
  const auto update = update_snippet_command;
  const struct {
    decltype(add) command;
    const char* arguments;
  } cases[] = {
      {add, R"({"trigger": "sig"})"},
      {add, R"({"trigger": "sig", "expansion": null})"},
      {remove, "{}"},
      {remove, R"({"trigger": ["sig"]})"},
      {update, R"({"oldTrigger": "sig", "newTrigger": "s"})"},
      {update, R"({"oldTrigger": "sig", "newTrigger": 1, "expansion": "x"})"},
  };
  for (const auto& c : cases) EXPECT_FALSE(run(c.command, c.arguments)) << c.arguments;
  EXPECT_EQ(in_memory(), (SnippetStore{{{"sig", "Ana"}}}));
  // Filling a handle writes no file, so a missing file shows that no refused command got as far as
  // saving.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace nuvra
