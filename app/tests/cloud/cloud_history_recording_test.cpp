#include "app/cloud/cloud_history_recording.h"

#include <gtest/gtest.h>

#include <string>

#include "app/commands/cloud_history_commands.h"
#include "app/tests/records/record_handle_test.h"

namespace nuvra {
namespace {

using test::command_arguments;

class CloudHistoryRecording : public test::RecordHandleTest<CloudHistoryStore> {
 protected:
  CloudHistoryRecording() : RecordHandleTest(cloud_history_store) {}

  void record(std::string instruction, std::int32_t tz_offset_minutes = 0) {
    record_cloud_history_item(handle, clock, tz_offset_minutes, CloudProvider::Anthropic,
                              std::move(instruction), CloudReply{"An answer", "claude-x", 10, 20, true},
                              "firefox");
  }
  std::string call(std::expected<std::string, JsonError> (*command)(StoreHandle<CloudHistoryStore>&,
                                                                    const JsonNode&),
                   std::string_view arguments) {
    return command(handle, JsonNode(parsed = command_arguments(arguments))).value();
  }

  nlohmann::json parsed;
};

TEST_F(CloudHistoryRecording, AnswersAreKeptWithTheNextIdAndListedNewestFirst) {
  handle.fill(default_cloud_history_store());
  clock.set_unix_seconds(1'700'000'000);
  record("First");
  record("Second");
  const CloudHistoryStore stored = on_disk();
  ASSERT_EQ(stored.items.size(), 2u);
  EXPECT_EQ(stored.items[0].id, 0u);
  EXPECT_EQ(stored.items[1].id, 1u);
  EXPECT_EQ(stored.lifetime_actions, 2u);

  EXPECT_EQ(call(get_cloud_history_command, R"({"limit": 0})"), "[]");
  EXPECT_EQ(
      call(get_cloud_history_command, R"({"limit": 1})"),
      R"([{"id":1,"ts_unix":1700000000,"provider":"anthropic","instruction":"Second","text":"An answer",)"
      R"("model":"claude-x","input_tokens":10,"output_tokens":20,"truncated":true,"app":"firefox",)"
      R"("tag":null}])");
}

TEST_F(CloudHistoryRecording, TheMonthIsTheHubsLocalOne) {
  handle.fill(default_cloud_history_store());
  clock.set_unix_seconds(1'704'065'400);  // 2023-12-31 23:30 UTC: 00:30 on 1 January one hour east
  record("Late", 0);
  record("Early", -60);
  const auto months = on_disk().actions_by_month;
  EXPECT_EQ(months.at("2023-12"), 1u);
  EXPECT_EQ(months.at("2024-01"), 1u);
}

TEST_F(CloudHistoryRecording, TagsAreTrimmedAndClearingKeepsTheCounts) {
  handle.fill(default_cloud_history_store());
  record("First");
  EXPECT_EQ(call(set_cloud_history_tag_command, R"({"id": 0, "tag": "  work \n"})"), "true");
  EXPECT_EQ(on_disk().items.at(0).tag, "work");
  EXPECT_EQ(call(set_cloud_history_tag_command, R"({"id": 0, "tag": null})"), "true");
  EXPECT_EQ(on_disk().items.at(0).tag, std::nullopt);
  const std::string saved = file_bytes();
  EXPECT_EQ(call(set_cloud_history_tag_command, R"({"id": 5, "tag": "x"})"), "false");
  EXPECT_EQ(file_bytes(), saved);

  EXPECT_EQ(clear_cloud_history_command(handle), "null");
  record("After clearing");
  const CloudHistoryStore stored = on_disk();
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].id, 0u);
  EXPECT_EQ(stored.lifetime_actions, 2u);
}

TEST_F(CloudHistoryRecording, NothingHappensBeforeStartUpFilledTheStore) {
  record("Lost");
  EXPECT_EQ(call(get_cloud_history_command, R"({"limit": 50})"), "[]");
  EXPECT_EQ(call(set_cloud_history_tag_command, R"({"id": 0, "tag": "x"})"), "false");
  EXPECT_EQ(clear_cloud_history_command(handle), "null");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace nuvra
