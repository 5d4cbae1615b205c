/*
 * Runs the contact commands on a record handle and compares their JSON answers with exact text.
 * Each test goes through run, which parses the arguments and passes them on with the handle, then
 * checks the list, the memory copy or the file. A test that needs contacts must fill the handle
 * first.
 */
#include "app/commands/contact_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "app/tests/records/record_handle_test.h"
#include "core/json/json_error.h"

namespace nuvra {
namespace {

using test::command_arguments;

class ContactCommandsTest : public test::RecordHandleTest<ContactStore> {
 protected:
  ContactCommandsTest() : RecordHandleTest(contacts_store) {}

  template <class Command>
  std::expected<std::string, JsonError> run(Command command, std::string_view arguments) {
    const nlohmann::json json = command_arguments(arguments);
    return command(handle, JsonNode(json));
  }
};

// Add and remove answer null here just as they do on a filled handle, so that answer never tells
// whether anything changed.
TEST_F(ContactCommandsTest, BeforeStartUpTheListIsEmptyAndChangesAnswerNullOrFalse) {
  EXPECT_EQ(get_contacts_command(handle), "[]");
  EXPECT_EQ(run(add_contact_command, R"({"name": "Ana", "email": null, "phone": null})"), "null");
  EXPECT_EQ(run(remove_contact_command, R"({"name": "Ana"})"), "null");
  EXPECT_EQ(
      run(update_contact_command, R"({"oldName": "Ana", "newName": "Bo", "email": null, "phone": null})"),
      "false");
}

TEST_F(ContactCommandsTest, EditsTheContactsAndListsThem) {
  handle.fill(ContactStore{});
  EXPECT_EQ(run(add_contact_command, R"({"name": "Ana", "email": "ana@x.es", "phone": null})"), "null");
  // Matches Ana whatever the letter case: her spelling and email stay and only the phone is added.
  EXPECT_EQ(run(add_contact_command, R"({"name": "ANA", "phone": "+34 600-112-233"})"), "null");
  // Bo is still added, but neither value is kept: both are listed as null.
  EXPECT_EQ(run(add_contact_command, R"({"name": "Bo", "email": "bo@nodot", "phone": "1234567"})"), "null");
  EXPECT_EQ(
      get_contacts_command(handle),
      R"([{"name":"Ana","email":"ana@x.es","phone":"+34 600-112-233"},{"name":"Bo","email":null,"phone":null}])");

  // Renaming Ana to BO meets the existing Bo, so one contact is left, spelled Bo.
  EXPECT_EQ(run(update_contact_command, R"({"oldName": "ana", "newName": "BO", "email": "new@x.es"})"),
            "true");
  EXPECT_EQ(get_contacts_command(handle), R"([{"name":"Bo","email":"new@x.es","phone":null}])")
      << "the merged contact takes the sent fields, a missing phone clearing its number";
  EXPECT_EQ(
      run(update_contact_command, R"({"oldName": "Cy", "newName": "Bo", "email": null, "phone": null})"),
      "false");

  EXPECT_EQ(run(remove_contact_command, R"({"name": "cy"})"), "null");
  EXPECT_EQ(run(remove_contact_command, R"({"name": "bo"})"), "null");
  EXPECT_EQ(get_contacts_command(handle), "[]");
  EXPECT_EQ(on_disk(), ContactStore{});
}

TEST_F(ContactCommandsTest, AMissingOrMistypedArgumentChangesNothing) {
  handle.fill(ContactStore{{{"Ana", "ana@x.es", std::nullopt}}});
  const auto add = add_contact_command;
  const auto remove = remove_contact_command;
  const auto update = update_contact_command;
  const struct {
    // One pointer type fits all three commands because they share a signature.
    decltype(add) command;
    const char* arguments;
  } cases[] = {
      {add, R"({"email": "a@b.es"})"},
      {add, R"({"name": "Ana", "email": 5})"},
      {add, R"({"name": "Ana", "phone": 600112233})"},
      {remove, R"({"name": null})"},
      {update, R"({"oldName": "Ana", "email": null, "phone": null})"},
      {update, R"({"oldName": "Ana", "newName": "Bo", "email": ["a@b.es"]})"},
  };
  // The answer "false" is a value and would fail this check; only an error passes.
  for (const auto& c : cases) EXPECT_FALSE(run(c.command, c.arguments)) << c.arguments;
  EXPECT_EQ(in_memory(), (ContactStore{{{"Ana", "ana@x.es", std::nullopt}}}));
  // Filling the handle writes no file, so a file here would come from a command.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace nuvra
