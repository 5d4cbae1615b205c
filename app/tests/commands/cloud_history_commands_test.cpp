#include "app/commands/cloud_history_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/tests/records/record_handle_test.h"

namespace nuvra {
namespace {

using test::command_arguments;

CloudHistoryItem history_answer(std::uint64_t id, std::string text) {
  CloudHistoryItem item;
  item.id = id;
  item.ts_unix = 1'700'000'000 + id;
  item.instruction = "Summarise";
  item.text = std::move(text);
  item.model = "claude-haiku-4-5";
  return item;
}

class CloudHistoryCommands : public test::RecordHandleTest<CloudHistoryStore> {
 protected:
  CloudHistoryCommands() : RecordHandleTest(cloud_history_store) {}

  void fill_two_answers() {
    CloudHistoryStore store;
    store.items = {history_answer(1, "First answer"), history_answer(2, "Second answer")};
    store.lifetime_actions = 2;
    handle.fill(std::move(store));
  }

  std::string set_text(std::string_view arguments) {
    return set_cloud_history_text_command(handle, JsonNode(parsed = command_arguments(arguments))).value();
  }
  std::string delete_entry(std::string_view arguments) {
    return delete_cloud_history_entry_command(handle, JsonNode(parsed = command_arguments(arguments)))
        .value();
  }

  nlohmann::json parsed;
};

TEST_F(CloudHistoryCommands, ANewTextIsTrimmedAndSaved) {
  fill_two_answers();
  EXPECT_EQ(set_text(R"({"id": 2, "text": "  Shorter answer\n"})"), "true");
  EXPECT_EQ(on_disk().items.at(1).text, "Shorter answer");
  EXPECT_EQ(on_disk().items.at(0).text, "First answer");
}

TEST_F(CloudHistoryCommands, ABlankTextOrAnUnknownIdChangesNothing) {
  fill_two_answers();
  ASSERT_EQ(set_text(R"({"id": 1, "text": "First answer, kept"})"), "true");
  const std::string saved = file_bytes();
  EXPECT_EQ(set_text(R"({"id": 1, "text": " \n\t "})"), "false");
  EXPECT_EQ(set_text(R"({"id": 9, "text": "Anything"})"), "false");
  EXPECT_EQ(in_memory().items.at(0).text, "First answer, kept");
  EXPECT_EQ(file_bytes(), saved);
}

TEST_F(CloudHistoryCommands, AnAnswerIsDeletedOnceAndItsCountsStay) {
  fill_two_answers();
  EXPECT_EQ(delete_entry(R"({"id": 1})"), "true");
  EXPECT_EQ(delete_entry(R"({"id": 1})"), "false");
  const CloudHistoryStore stored = on_disk();
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].id, 2u);
  EXPECT_EQ(stored.lifetime_actions, 2u);
}

TEST_F(CloudHistoryCommands, AStoreNeverOpenedAnswersFalse) {
  EXPECT_EQ(set_text(R"({"id": 1, "text": "Anything"})"), "false");
  EXPECT_EQ(delete_entry(R"({"id": 1})"), "false");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace nuvra
