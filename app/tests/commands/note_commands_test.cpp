/*
 * Runs the note commands against a note store and compares the JSON text they answer. The fixture
 * binds the commands that take arguments to one shared handle and clock, so a test passes only
 * JSON; handle.fill has to come first wherever a change is meant to succeed. A well-formed change
 * that finds no note or no store is an ordinary answer, "false" or "null", while unusable
 * arguments come back as a JsonError. Some tests also compare the store in memory and the file on
 * disk.
 */
#include "app/commands/note_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/tests/records/record_handle_test.h"
#include "core/json/json_error.h"

namespace nuvra {
namespace {

using test::command_arguments;
using NoteCommand = std::function<std::expected<std::string, JsonError>(const JsonNode&)>;

class NoteCommandsTest : public test::RecordHandleTest<NoteStore> {
 protected:
  NoteCommandsTest() : RecordHandleTest(notes_store) {}

  std::string call(const NoteCommand& command, std::string_view arguments) {
    const nlohmann::json json = command_arguments(arguments);
    auto answer = command(JsonNode(json));
    // The streamed text is evaluated only when the expectation fails, so error() is read only when
    // there is an error to read.
    EXPECT_TRUE(answer) << arguments << ": " << json_error_text(answer.error());
    // After a failed command the test goes on with an empty string, which equals none of the
    // expected answers.
    return answer.value_or("");
  }

  NoteCommand add = [this](const JsonNode& arguments) { return add_note_command(handle, clock, arguments); };
  NoteCommand update = [this](const JsonNode& arguments) {
    return update_note_command(handle, clock, arguments);
  };
  NoteCommand title = [this](const JsonNode& arguments) {
    return set_note_title_command(handle, clock, arguments);
  };
  NoteCommand tag = [this](const JsonNode& arguments) {
    return set_note_tag_command(handle, clock, arguments);
  };
  NoteCommand remove = [this](const JsonNode& arguments) { return remove_note_command(handle, arguments); };
};

TEST_F(NoteCommandsTest, BeforeStartUpTheListIsEmptyAndChangesAnswerNullOrFalse) {
  EXPECT_EQ(get_notes_command(handle), "[]");
  // The arguments are well formed, so these are answers and not errors: add has no note to give
  // back, and the others changed nothing.
  EXPECT_EQ(call(add, R"({"text": "x"})"), "null");
  EXPECT_EQ(call(update, R"({"id": 0, "text": "x"})"), "false");
  EXPECT_EQ(call(title, R"({"id": 0, "title": "x"})"), "false");
  EXPECT_EQ(call(tag, R"({"id": 0, "tag": "x"})"), "false");
  EXPECT_EQ(call(remove, R"({"id": 0})"), "false");
}

TEST_F(NoteCommandsTest, AnswersNotesInTheirUiForm) {
  handle.fill(NoteStore{});
  // Ids start at 0, and the spaces around the text are kept. Both timestamps come from the same
  // clock reading.
  EXPECT_EQ(
      call(add, R"({"text": " first "})"),
      R"({"id":0,"title":"","text":" first ","tag":null,"created_ts":1700000000,"updated_ts":1700000000})");
  // The clock counts milliseconds and the notes store seconds: 2,000 ms later the next note gets
  // 1700000002.
  clock.advance_ms(2'000);
  EXPECT_EQ(call(add, R"({"text": ""})"),
            R"({"id":1,"title":"","text":"","tag":null,"created_ts":1700000002,"updated_ts":1700000002})");
  EXPECT_EQ(call(title, R"({"id": 1, "title": "Plan"})"), "true");
  EXPECT_EQ(call(update, R"({"id": 1, "text": "  body  "})"), "true");
  EXPECT_EQ(call(tag, R"({"id": 0, "tag": "work"})"), "true");
  // An id that no note has is answered with false, not with an error.
  EXPECT_EQ(call(update, R"({"id": 9, "text": "x"})"), "false");

  // Setting the tag alone moved note 0's updated_ts from 1700000000 to 1700000002, and its
  // created_ts stayed. The notes come in the order they were added.
  EXPECT_EQ(
      get_notes_command(handle),
      R"([{"id":0,"title":"","text":" first ","tag":"work","created_ts":1700000000,"updated_ts":1700000002},)"
      R"({"id":1,"title":"Plan","text":"  body  ","tag":null,"created_ts":1700000002,"updated_ts":1700000002}])");

  EXPECT_EQ(call(remove, R"({"id": 1})"), "true");
  EXPECT_EQ(call(remove, R"({"id": 1})"), "false");
  EXPECT_EQ(on_disk().notes.size(), 1u);
}

TEST_F(NoteCommandsTest, ATagOfNullOrNoTagClearsItAndAnEmptyOneIsKept) {
  handle.fill(NoteStore{});
  // The first seven characters are enough to show that the note has id 0, which the cases below
  // rely on.
  ASSERT_EQ(call(add, R"({"text": "x"})").substr(0, 7), R"({"id":0)");
  // The cases run in this order on the same note. Each clearing case follows one that stored a
  // tag: null clears "a", and the missing key clears the empty tag.
  const struct {
    const char* arguments;
    std::optional<std::string> tag;
  } cases[] = {
      {R"({"id": 0, "tag": "a"})", "a"},
      {R"({"id": 0, "tag": null})", std::nullopt},
      {R"({"id": 0, "tag": ""})", ""},
      {R"({"id": 0})", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(tag, c.arguments), "true");
    EXPECT_EQ(on_disk().notes.at(0).tag, c.tag) << c.arguments;
  }
}

TEST_F(NoteCommandsTest, AMissingOrMistypedArgumentChangesNothing) {
  handle.fill(NoteStore{});
  ASSERT_EQ(call(add, R"({"text": "x"})").substr(0, 7), R"({"id":0)");
  // Both copies are taken after the add, so a change made by one of the cases below shows in
  // memory, on disk or in both.
  const NoteStore before = in_memory();
  const std::string saved = file_bytes();
  const struct {
    // A pointer picks the fixture's command without copying the std::function.
    const NoteCommand* command;
    const char* arguments;
  } cases[] = {
      {&add, "{}"},
      {&add, R"({"text": null})"},
      {&add, "[]"},
      {&update, R"({"id": 0})"},
      {&update, R"({"id": -1, "text": "x"})"},
      {&update, R"({"id": "0", "text": "x"})"},
      {&title, R"({"id": 0, "title": null})"},
      {&title, R"({"id": 0.5, "title": "x"})"},
      {&tag, R"({"id": 0, "tag": 5})"},
      {&tag, R"({"tag": "x"})"},
      {&remove, "{}"},
      {&remove, R"({"id": null})"},
  };
  for (const auto& c : cases) {
    const nlohmann::json arguments = command_arguments(c.arguments);
    // The command is called directly because call() would report the error as a failure. An empty
    // expected means a JsonError here; the text "false" would count as a value and fail this
    // check.
    EXPECT_FALSE((*c.command)(JsonNode(arguments))) << c.arguments;
  }
  EXPECT_EQ(in_memory(), before);
  EXPECT_EQ(file_bytes(), saved);
}

}  // namespace
}  // namespace nuvra
