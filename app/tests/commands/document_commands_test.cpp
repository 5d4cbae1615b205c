/*
 * Calls the document commands by name through the rig, with queued file choices in place of a real
 * dialog, and checks the whole reply. Each test starts with an empty store, so its first document
 * gets id 0.
 */
#include "app/commands/document_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/tests/commands/command_rig.h"
#include "core/documents/document_file_name.h"

namespace nuvra {
namespace {

using test::CommandRig;
using ::testing::ElementsAre;

class DocumentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { rig.state.documents.fill(DocumentStore{}); }
  void TearDown() override {
    // The lock and the notices are found by identity alone, outside the rig, so they would
    // otherwise carry over into the next test.
    unlock_store(document_identity(0));
    clear_store_notices(document_identity(0));
  }

  CommandRig rig;
};

TEST_F(DocumentCommandsTest, AddingAPickedFileAnswersItsEntry) {
  const std::filesystem::path picked = rig.folder / "Lease 2024.PDF";
  test::write_bytes(picked, "%PDF-1");
  rig.file_dialogs.queue_choice(picked);
  // The name drops the extension, while the stored file is named by id with the extension in lower
  // case.
  const std::string entry =
      R"({"id":0,"name":"Lease 2024","file_name":"0.pdf","kind":"pdf","added_ts":1700000000,"storage_format":"EncryptedV1"})";
  EXPECT_EQ(rig.call("add_document"),
            (CommandReply{false, R"({"outcome":"Success","value":)" + entry + "}"}));
  EXPECT_EQ(rig.call("get_documents"), (CommandReply{false, "[" + entry + "]"}));
  // The six bytes of %PDF-1 come back as eight base64 characters, readable although the entry is
  // stored encrypted.
  EXPECT_EQ(rig.call("get_document_bytes", R"({"id":0})"), (CommandReply{false, R"("JVBERi0x")"}));

  // The queued choice was used up, so the dialog now acts as cancelled.
  EXPECT_EQ(rig.call("add_document"), (CommandReply{false, R"({"outcome":"Cancelled"})"}));
  // This file is never created: the extension alone decides the answer.
  rig.file_dialogs.queue_choice(rig.folder / "notes.txt");
  EXPECT_EQ(rig.call("add_document"),
            (CommandReply{false, R"({"outcome":"Failed","value":"UnsupportedFileType"})"}));
}

TEST_F(DocumentCommandsTest, ANameThatIsNotUtf8IsDocument) {
  // The byte FF cannot occur in UTF-8.
  const std::filesystem::path picked = rig.folder / "scan\xFF.png";
  test::write_bytes(picked, "\x89PNG\r\n\x1A\n");
  rig.file_dialogs.queue_choice(picked);
  EXPECT_THAT(rig.call("add_document").json, ::testing::HasSubstr(R"("name":"Document")"));
}

TEST_F(DocumentCommandsTest, AMissingIdIsTheArgumentError) {
  const CommandReply reply = rig.call("get_document_bytes", "{}");
  EXPECT_TRUE(reply.rejected);
  EXPECT_EQ(
      reply.json,
      R"("invalid args `id` for command `get_document_bytes`: command get_document_bytes missing required key id")");
}

}  // namespace
}  // namespace nuvra
