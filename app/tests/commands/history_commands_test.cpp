/*
 * Checks the history commands, which list, page, tag, edit and delete dictated sessions, by their
 * JSON answers and by what reaches the file. Commands with arguments are wrapped as one function
 * type bound to the fixture's handle; call expects an answer, while run also lets a test see an
 * error. An edit finds its session by time and text together.
 */
#include "app/commands/history_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/tests/records/record_handle_test.h"

namespace nuvra {
namespace {

using test::command_arguments;
using HistoryCommand = std::function<std::expected<std::string, JsonError>(const JsonNode&)>;

SessionRecord listed_session(std::uint64_t ts_unix, std::string text, std::optional<std::string> tag = {}) {
  SessionRecord session;
  session.ts_unix = ts_unix;
  // Counted before the next line moves the text away.
  session.words = count_words(text);
  session.text = std::move(text);
  session.app = "Slack";
  session.tag = std::move(tag);
  return session;
}

class HistoryCommandsTest : public test::RecordHandleTest<StatsStore> {
 protected:
  HistoryCommandsTest() : RecordHandleTest(stats_store) {}

  std::expected<std::string, JsonError> run(const HistoryCommand& command, std::string_view arguments) {
    // Kept in the fixture so the JSON outlives the call; the next run replaces it.
    parsed = command_arguments(arguments);
    return command(JsonNode(parsed));
  }
  std::string call(const HistoryCommand& command, std::string_view arguments) {
    auto answer = run(command, arguments);
    // The error is read only when the expectation fails, so a good answer never reaches error().
    EXPECT_TRUE(answer) << arguments << ": " << json_error_text(answer.error());
    return answer.value_or("");
  }

  HistoryCommand history = [this](const JsonNode& arguments) {
    return get_history_command(handle, arguments);
  };
  HistoryCommand transforms = [this](const JsonNode& arguments) {
    return get_transform_history_command(handle, arguments);
  };
  HistoryCommand more = [this](const JsonNode& arguments) {
    return load_more_history_command(handle, arguments);
  };
  HistoryCommand tag = [this](const JsonNode& arguments) {
    return set_history_tag_command(handle, arguments);
  };
  HistoryCommand text = [this](const JsonNode& arguments) {
    return set_history_text_command(handle, arguments);
  };
  HistoryCommand remove = [this](const JsonNode& arguments) {
    return delete_history_entry_command(handle, arguments);
  };
  nlohmann::json parsed;
};

TEST_F(HistoryCommandsTest, BeforeStartUpListsAreEmptyEditsFalseAndNothingIsWritten) {
  EXPECT_EQ(call(history, R"({"limit": 5})"), "[]");
  EXPECT_EQ(call(transforms, R"({"limit": 5})"), "[]");
  // The tag is echoed even though there is nothing to search.
  EXPECT_EQ(call(more, R"({"tag": "work", "offset": 0})"),
            R"({"kind":"history","tag":"work","query":null,"items":[],"more":0})");
  EXPECT_EQ(get_tags_command(handle), "[]");
  EXPECT_EQ(call(tag, R"({"tsUnix": 1, "text": "a", "tag": "x"})"), "false");
  EXPECT_EQ(call(text, R"({"tsUnix": 1, "text": "a", "newText": "b"})"), "false");
  EXPECT_EQ(call(remove, R"({"tsUnix": 1, "text": "a"})"), "false");
  EXPECT_EQ(clear_history_command(handle), "null");
  // Clearing answered null above, yet it must not create a file before the store is loaded.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(HistoryCommandsTest, EntriesAreWrittenInTheirUiForm) {
  StatsStore store;
  store.sessions = {listed_session(10, "plain")};
  push_transform_session(store, "selected", TransformOutput{TransformKind::EmailReply, "Re: ok"}, 11,
                         std::nullopt);
  // The pushed transform is the last session, so this sets its instruction and not the plain
  // one's.
  store.sessions.back().cloud_instruction = "ask";
  handle.fill(std::move(store));

  // Newest first: the session of time 11 precedes that of time 10.
  EXPECT_EQ(
      call(history, R"({"limit": 5})"),
      R"([{"ts_unix":11,"text":"selected","app":null,"words":1,"tag":null,)"
      R"("transform":{"kind":"email_reply","text":"Re: ok"},"clip":true,"cloud_instruction":"ask"},)"
      R"({"ts_unix":10,"text":"plain","app":"Slack","words":1,"tag":null,"transform":null,"clip":false,)"
      R"("cloud_instruction":null}])");
  // The plain session must not appear among the transforms.
  EXPECT_EQ(call(transforms, R"({"limit": 5})").find(R"("ts_unix":10)"), std::string::npos);
}

TEST_F(HistoryCommandsTest, PagesHoldSixItemsAndEchoTheFilterAsReceived) {
  StatsStore store;
  // Times run from 100 to 113, so note 13 is the newest.
  for (std::uint64_t i = 0; i < 14; ++i)
    store.sessions.push_back(listed_session(100 + i, "note " + std::to_string(i)));
  handle.fill(std::move(store));

  const auto first = nlohmann::json::parse(call(more, R"({"offset": 0})"));
  EXPECT_EQ(first["items"].size(), 6u);
  // 14 sessions less the 6 on this page leave 8.
  EXPECT_EQ(first["more"], 8);
  EXPECT_EQ(first["items"][0],
            nlohmann::json::parse(R"({"id":null,"text":"note 13","due_ts":null,"ts_unix":113})"));
  // Offset 12 skips notes 13 down to 2, which leaves notes 1 and 0 and nothing after them.
  EXPECT_EQ(call(more, R"({"tag": null, "query": null, "offset": 12})"),
            R"({"kind":"history","tag":null,"query":null,"items":[)"
            R"({"id":null,"text":"note 1","due_ts":null,"ts_unix":101},)"
            R"({"id":null,"text":"note 0","due_ts":null,"ts_unix":100}],"more":0})");
  // The filter comes back with its capitals and punctuation. An offset beyond the 14 sessions
  // gives an empty page, and the remainder stays 0 instead of wrapping below it.
  EXPECT_EQ(call(more, R"({"tag": "Work!", "query": "Notes", "offset": 20})"),
            R"({"kind":"history","tag":"Work!","query":"Notes","items":[],"more":0})");
}

TEST_F(HistoryCommandsTest, AnEditThatFindsItsEntrySavesAndOneThatDoesNotWritesNothing) {
  StatsStore store;
  store.sessions = {listed_session(5, "call Ana", "Work"), listed_session(6, "buy milk")};
  handle.fill(std::move(store));

  // WORKS is saved as Work, the tag already in use, so no near duplicate arises.
  EXPECT_EQ(call(tag, R"({"tsUnix": 6, "text": "buy milk", "tag": "WORKS"})"), "true");
  EXPECT_EQ(on_disk().sessions[1].tag, "Work");
  // Leaving the tag out clears it.
  EXPECT_EQ(call(tag, R"({"tsUnix": 6, "text": "buy milk"})"), "true");
  EXPECT_EQ(on_disk().sessions[1].tag, std::nullopt);
  // The new text is saved without its outer spaces.
  EXPECT_EQ(call(text, R"({"tsUnix": 5, "text": "call Ana", "newText": " call Ana today "})"), "true");
  EXPECT_EQ(on_disk().sessions[0].text, "call Ana today");
  EXPECT_EQ(get_tags_command(handle), R"(["Work"])");

  // Taken after the last successful edit; the refused ones below must leave these bytes as they
  // are.
  const std::string saved = file_bytes();
  EXPECT_EQ(call(text, R"({"tsUnix": 5, "text": "call Ana today", "newText": "  "})"), "false");
  EXPECT_EQ(call(tag, R"({"tsUnix": 7, "text": "buy milk", "tag": "x"})"), "false");
  // Text is compared with its letter case, so Buy milk does not find buy milk.
  EXPECT_EQ(call(remove, R"({"tsUnix": 6, "text": "Buy milk"})"), "false");
  // Missing or mistyped arguments are errors, not the answer false, hence run and not call.
  EXPECT_FALSE(run(remove, R"({"tsUnix": 6})"));
  EXPECT_FALSE(run(tag, R"({"tsUnix": "6", "text": "buy milk", "tag": "x"})"));
  EXPECT_EQ(file_bytes(), saved);

  EXPECT_EQ(call(remove, R"({"tsUnix": 6, "text": "buy milk"})"), "true");
  // Deleting empties the text but keeps the session and its count of 2 words.
  EXPECT_EQ(on_disk().sessions[1].text, "");
  EXPECT_EQ(on_disk().sessions[1].words, 2u);
  EXPECT_EQ(clear_history_command(handle), "null");
  EXPECT_EQ(on_disk().sessions[0].text, "");
  // Both sessions are still stored, but those with empty text are not listed.
  EXPECT_EQ(call(history, R"({"limit": 5})"), "[]");
}

}  // namespace
}  // namespace nuvra
