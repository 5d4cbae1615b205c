/*
 * Pins down what the rest of the program may rely on in the voice command types. The order of the
 * variants' alternatives is checked at compile time, so a wrong order stops the build before a
 * test runs. The tests then cover equality, the two debug text forms (user texts reduced to
 * lengths, or shown in full) and the names under which a TransformKind is stored in JSON. The
 * stored names are checked in both directions, through a small helper that parses a JSON text and
 * hands it to the deserializer.
 */
#include "core/grammar/voice_command.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <nlohmann/json.hpp>
#include "core/tests/grammar/voice_command_printing.h"

namespace nuvra {
namespace {

// Other subsystems store and switch on the alternative's index: the order must never change. Every
// position is pinned: a sample of positions misses two unsampled neighbours swapped.
static_assert(std::is_same_v<
              VoiceCommand,
              std::variant<voice::PressEnter, voice::Undo, voice::Tag, voice::Paste, voice::Copy,
                           voice::AddTask, voice::AddReminder, voice::PullUp, voice::SetTranscription,
                           voice::SetCleanup, voice::Transform, voice::OpenApp, voice::BlankEmail,
                           voice::BlankEmailTo, voice::BlankWhatsapp, voice::BlankWhatsappTo,
                           voice::ShowDocument, voice::FillOutTemplate, voice::SearchDrive,
                           voice::SearchGoogle, voice::AddToDictionary, voice::AddToSnippets, voice::ClipTag,
                           voice::AddNote, voice::StartRecording, voice::CloudInstruction>>);
// The pull-up target is a variant of its own inside PullUp, so its index needs the same pin.
// Adding, dropping or moving an alternative stops the build until this list is changed in step.
static_assert(std::is_same_v<PullUpTarget, std::variant<pull_up::Tasks, pull_up::Reminders, pull_up::Notes,
                                                        pull_up::History, pull_up::HistorySearch>>);

// A std::variant compares the index first and the held value only when the indices agree, so both
// levels are tried, including the variant nested in PullUp.
TEST(VoiceCommand, EqualityComparesVariantAndPayload) {
  EXPECT_EQ(VoiceCommand{voice::PullUp{pull_up::History{}}}, VoiceCommand{voice::PullUp{pull_up::History{}}});
  // A History without a text must differ from one with a text, not act as a wildcard.
  EXPECT_NE(VoiceCommand{voice::PullUp{pull_up::History{}}},
            VoiceCommand{voice::PullUp{pull_up::History{"work"}}});
  EXPECT_NE(VoiceCommand{voice::PullUp{pull_up::History{"work"}}},
            VoiceCommand{voice::PullUp{pull_up::History{"home"}}});
  EXPECT_NE(VoiceCommand{voice::Transform{TransformKind::Email}},
            VoiceCommand{voice::Transform{TransformKind::EmailReply}});
  // The text is the same on both sides, so only the alternative can make them unequal.
  EXPECT_NE(VoiceCommand{voice::Tag{"a"}}, VoiceCommand{voice::ClipTag{"a"}});
  // Command and argument agree here. The missing tag alone must make the difference.
  EXPECT_NE((ParsedVoiceCommand{voice::AddTask{}, "milk", std::nullopt}),
            (ParsedVoiceCommand{voice::AddTask{}, "milk", "home"}));
}

// Each command is rendered twice: without a second argument, which must give the form for logs,
// and with PayloadTexts::Full.
TEST(VoiceCommand, DebugTextNamesVariantsAndKeepsUserTextsOutOfLogs) {
  struct Case {
    VoiceCommand command;
    std::string logged;
    std::string full;
  };
  // Lengths count characters, not bytes: "wörk" is 4 chars although its UTF-8 form has 5 bytes.
  // One character gives the singular "1 char". A TransformKind is no user text, so its name
  // appears in both forms. The full form escapes inner quotes, which keeps the end of a text
  // recognisable.
  const Case cases[] = {
      {voice::PressEnter{}, "PressEnter", "PressEnter"},
      {voice::Transform{TransformKind::TranslateEs}, "Transform(TranslateEs)", "Transform(TranslateEs)"},
      {voice::PullUp{pull_up::Tasks{}}, "PullUp(Tasks)", "PullUp(Tasks)"},
      {voice::PullUp{pull_up::History{}}, "PullUp(History)", "PullUp(History)"},
      {voice::PullUp{pull_up::History{"wörk"}}, "PullUp(History(4 chars))", "PullUp(History(\"wörk\"))"},
      {voice::PullUp{pull_up::HistorySearch{"tax"}}, "PullUp(HistorySearch(3 chars))",
       "PullUp(HistorySearch(\"tax\"))"},
      {voice::Tag{"work"}, "Tag(4 chars)", "Tag(\"work\")"},
      {voice::ClipTag{}, "ClipTag", "ClipTag"},
      {voice::ClipTag{"x"}, "ClipTag(1 char)", "ClipTag(\"x\")"},
      {voice::OpenApp{"Visual Studio Code"}, "OpenApp(18 chars)", "OpenApp(\"Visual Studio Code\")"},
      {voice::CloudInstruction{"say \"hi\""}, "CloudInstruction(8 chars)",
       "CloudInstruction(\"say \\\"hi\\\"\")"},
      {voice::StartRecording{}, "StartRecording", "StartRecording"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(voice_command_debug_text(c.command), c.logged);
    EXPECT_EQ(voice_command_debug_text(c.command, PayloadTexts::Full), c.full);
  }
  // An argument is reported even when empty, as "(0 chars)", while a missing tag reads "none".
  EXPECT_EQ(parsed_voice_command_debug_text({voice::AddTask{}, "buy milk", "home"}),
            "AddTask argument=(8 chars) tag=(4 chars)");
  EXPECT_EQ(parsed_voice_command_debug_text({voice::Undo{}, "", std::nullopt}),
            "Undo argument=(0 chars) tag=none");
}

// The text must be well-formed JSON, because nlohmann's parse throws otherwise. The parsed value
// is a named local so that it outlives the node built on it.
[[nodiscard]] std::expected<TransformKind, JsonError> read_stored(const std::string& json_text) {
  const nlohmann::json value = nlohmann::json::parse(json_text);
  return deserialize_transform_kind(JsonNode(value));
}

// The rows are written by hand, so a new TransformKind needs its own row to be covered.
TEST(TransformKind, StoredFormRoundTrips) {
  const std::pair<TransformKind, std::string_view> cases[] = {
      {TransformKind::Bullets, "bullets"},          {TransformKind::Shorten, "shorten"},
      {TransformKind::Actions, "actions"},          {TransformKind::Email, "email"},
      {TransformKind::EmailReply, "email_reply"},   {TransformKind::TranslateEs, "translate_es"},
      {TransformKind::TranslateEn, "translate_en"},
  };
  for (const auto& [kind, name] : cases) {
    EXPECT_EQ(transform_kind_json_name(kind), name);
    // The added quotes turn the name into a JSON string. Comparing the result with a plain kind
    // also fails when it holds an error.
    EXPECT_EQ(read_stored("\"" + std::string(name) + "\""), kind) << name;
  }
}

TEST(TransformKind, ReadingRefusesOtherSpellingsAndNamesTheValue) {
  for (const char* text :
       {"\"Bullets\"", "\"EMAIL\"", "\"email-reply\"", "\" email\"", "\"\"", "3", "null"}) {
    const auto kind = read_stored(text);
    ASSERT_FALSE(kind.has_value()) << text;
    // "translate_en" ends the list of accepted names, so finding it shows that the list is also
    // given for a number or null.
    EXPECT_NE(kind.error().message.find("\"translate_en\""), std::string::npos) << kind.error().message;
  }
  const auto kind = read_stored("\"Bullets\"");
  EXPECT_EQ(kind.error().kind, JsonErrorKind::UnknownName);
  EXPECT_EQ(kind.error().message,
            "expected one of \"bullets\", \"shorten\", \"actions\", \"email\", \"email_reply\", "
            "\"translate_es\", \"translate_en\", found \"Bullets\"");
}

}  // namespace
}  // namespace nuvra
