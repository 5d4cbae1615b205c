/*
 * Exercises the template commands by name and JSON through a CommandRig, from filling a text to
 * bulk runs into a folder. The fixture adds one text template through the command itself, and the
 * tests address it as identifier 0. Dialogs are scripted: a path must be queued before the call
 * that opens the dialog, and a dialog with nothing queued ends as cancelled. Each test compares
 * whole replies first and then looks at the written files, the dialog requests and the stored
 * template.
 */
#include "app/commands/template_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/tests/commands/command_rig.h"
#include "core/documents/template_file_name.h"

namespace nuvra {
namespace {

using test::CommandRig;
using test::read_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Copies the whole store inside read, so the assertions look at a snapshot; a test that wants to
// see a later change has to call this again.
TemplateStore template_store_of(CommandRig& rig) {
  return rig.state.templates.read([](const TemplateStore& store) { return store; }).value();
}

class TemplateCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The add below expects identifier 0, so the store has to be filled with an empty record
    // first.
    rig.state.templates.fill(TemplateStore{});
    // The blanks inside "{{ Name }}" do not belong to the variable, which is reported as "Name". A
    // failed ASSERT in SetUp also keeps the test body from running without its template.
    ASSERT_EQ(
        rig.call("add_template_from_text", R"({"name":"Letter","content":"Dear {{ Name }},"})"),
        (CommandReply{false, R"({"outcome":"Success","value":{"id":0,"name":"Letter","file_name":"0.txt",)"
                             R"("original_file_name":"Letter.txt","kind":"text","variables":["Name"],)"
                             R"("added_ts":1700000000,"last_values":{},"last_bulk_rows":[],)"
                             R"("storage_format":"EncryptedV1"}})"}));
    std::filesystem::create_directories(output);
  }
  void TearDown() override {
    // Neither call takes the rig: the lock and the notices are kept by identity outside it, so
    // they are cleared here before another test uses identifier 0.
    unlock_store(template_identity(0));
    clear_store_notices(template_identity(0));
  }

  CommandRig rig;
  // Must stay declared after rig, because members are initialised in declaration order and this
  // one reads rig.folder.
  std::filesystem::path output = rig.folder / "out";
};

TEST_F(TemplateCommandsTest, GeneratingWritesWhereTheUserChose) {
  EXPECT_EQ(rig.call("fill_template_text", R"({"id":0,"values":{"Name":"Ana"}})"),
            (CommandReply{false, R"({"outcome":"Success","value":"Dear Ana,"})"}));

  // One queued choice serves one dialog, so the second generate call below finds none and is
  // cancelled.
  rig.file_dialogs.queue_choice(output / "ana.txt");
  EXPECT_EQ(rig.call("generate_from_template", R"({"id":0,"values":{"Name":"Bo"}})"),
            (CommandReply{false, R"({"outcome":"Success","value":null})"}));
  EXPECT_EQ(read_bytes(output / "ana.txt"), "Dear Bo,");
  // Closed without a choice: nothing counted, the values kept.
  EXPECT_EQ(rig.call("generate_from_template", R"({"id":0,"values":{"Name":"Cy"}})"),
            (CommandReply{false, R"({"outcome":"Cancelled"})"}));
  EXPECT_THAT(rig.file_dialogs.requests(), ElementsAre("save Letter.txt", "save Letter.txt"));

  const TemplateStore store = template_store_of(rig);
  // Three sets of values were sent, Ana, Bo and Cy; Bo remaining shows that the cancelled call
  // stored nothing.
  EXPECT_EQ(store.items.at(0).last_values, (TemplateValues{{"Name", "Bo"}}));
  // Ana's filled text and Bo's file make 2.
  EXPECT_EQ(store.lifetime_generated, 2U);
}

TEST_F(TemplateCommandsTest, AnUnknownTemplateFailsWithoutADialog) {
  EXPECT_EQ(rig.call("generate_from_template", R"({"id":4,"values":{}})"),
            (CommandReply{false, R"({"outcome":"Failed","value":"Unknown"})"}));
  EXPECT_THAT(rig.file_dialogs.requests(), IsEmpty());
}

TEST_F(TemplateCommandsTest, ABulkRunWritesIntoThePickedFolderOnly) {
  const std::filesystem::path csv = rig.folder / "people.csv";
  test::write_bytes(csv, "Nombre\nAna\n");
  rig.file_dialogs.queue_choice(csv);
  EXPECT_EQ(rig.call("import_bulk_csv", R"({"id":0})"),
            (CommandReply{false, R"({"rows":[{}],"truncated":false})"}));  // no column names "Name"
  // The header matches the variable ignoring case, while the values keep their slash, their case
  // and, without the quotes, their text.
  test::write_bytes(csv, "NAME\nAna/Bo\n\"ana bo\"\n");
  rig.file_dialogs.queue_choice(csv);
  EXPECT_EQ(rig.call("import_bulk_csv", R"({"id":0})"),
            (CommandReply{false, R"({"rows":[{"Name":"Ana/Bo"},{"Name":"ana bo"}],"truncated":false})"}));

  rig.file_dialogs.queue_choice(output);
  const CommandReply picked = rig.call("pick_bulk_output_folder");
  EXPECT_EQ(picked, (CommandReply{false, nlohmann::json(output.string()).dump()}));

  // After the slash is replaced the two names differ only in case, so the second row gets " (2)"
  // and does not overwrite the first file.
  nlohmann::json run = nlohmann::json::parse(
      R"({"id":0,"rows":[{"Name":"Ana/Bo"},{"Name":"ana bo"}],"filenamePattern":"{{Name}} - offer"})");
  run["destDir"] = output.string();
  EXPECT_EQ(
      rig.call_with("bulk_generate_from_template", run),
      (CommandReply{false,
                    R"({"results":[{"rowIndex":0,"fileName":"Ana Bo - offer.txt","ok":true,"reason":null},)"
                    R"({"rowIndex":1,"fileName":"ana bo - offer (2).txt","ok":true,"reason":null}],)"
                    R"("succeeded":2,"destDir":)" +
                        nlohmann::json(output.string()).dump() + "}"}));
  EXPECT_EQ(read_bytes(output / "Ana Bo - offer.txt"), "Dear Ana/Bo,");

  // A folder the page names without the dialog having chosen it gets nothing.
  const std::filesystem::path elsewhere = rig.folder / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  nlohmann::json redirected = run;
  redirected["destDir"] = elsewhere.string();
  // The run itself is still answered; the refusal is told row by row.
  EXPECT_THAT(rig.call_with("bulk_generate_from_template", redirected).json,
              ::testing::HasSubstr(R"("ok":false,"reason":"writeFailed")"));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

  EXPECT_EQ(rig.call_with("open_bulk_output_folder", nlohmann::json{{"destDir", output.string()}}),
            (CommandReply{false, "true"}));
  EXPECT_EQ(rig.call_with("open_bulk_output_folder", nlohmann::json{{"destDir", elsewhere.string()}}),
            (CommandReply{false, "false"}));
  EXPECT_THAT(rig.shell.opened(), ElementsAre(output.string()));
  // Two runs of two rows were sent; a size of 2 shows that rows do not pile up from run to run.
  EXPECT_EQ(template_store_of(rig).items.at(0).last_bulk_rows.size(), 2U);
}

}  // namespace
}  // namespace nuvra
