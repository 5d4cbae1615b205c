/*
 * Turns parsed voice commands into debug text, and converts transform kinds to and from their
 * stored JSON names. The debug functions nest: the one for a whole parse calls the one for its
 * command, which visits the variant and, for a pull-up, goes on to the target variant inside it.
 * The PayloadTexts choice is handed down unchanged to text_payload, the one place that decides
 * whether the user's words or just their length appear. A new field that holds user text has to go
 * through it too, or the Lengths form would show dictated words.
 */
#include "core/grammar/voice_command.h"

#include <fmt/format.h>

#include <limits>
#include <type_traits>

#include "core/json/json_path.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

// Indexed by the numeric value of TransformKind, so the entries must stay in the order of the
// enumerators: TranslateEs has value 5 and takes the sixth entry. Nothing ties the array's length
// to the enum, so a new kind needs its entry here at the same position.
constexpr std::string_view transform_kind_debug_names[] = {"Bullets",    "Shorten",     "Actions",    "Email",
                                                           "EmailReply", "TranslateEs", "TranslateEn"};

std::string text_payload(std::string_view text, PayloadTexts texts) {
  if (texts == PayloadTexts::Full) return quote_json_text(text, std::numeric_limits<std::size_t>::max());
  // Counts scalar values rather than bytes, so "mañana" with a precomposed ñ gives "6 chars"
  // although it takes seven bytes in UTF-8. A length of 1 gives "1 char", and an empty text "0
  // chars".
  const std::size_t length = count_scalar_values(text);
  return fmt::format("{} {}", length, length == 1 ? "char" : "chars");
}

// An absent text adds nothing, not even parentheses, while a present but empty one gives "(0
// chars)", so the two stay distinguishable in a log.
std::string optional_text_payload(const std::optional<std::string>& text, PayloadTexts texts) {
  return text ? "(" + text_payload(*text, texts) + ")" : std::string();
}

std::string pull_up_target_debug_text(const PullUpTarget& target, PayloadTexts texts) {
  return std::visit(
      [&](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, pull_up::Tasks>) {
          return "Tasks";
        } else if constexpr (std::is_same_v<T, pull_up::Reminders>) {
          return "Reminders";
        } else if constexpr (std::is_same_v<T, pull_up::Notes>) {
          return "Notes";
        } else if constexpr (std::is_same_v<T, pull_up::History>) {
          return "History" + optional_text_payload(value.tag, texts);
        } else {
          // Stops the build when PullUpTarget gains an alternative without a branch of its own,
          // which would otherwise be treated as a search.
          static_assert(std::is_same_v<T, pull_up::HistorySearch>);
          return "HistorySearch(" + text_payload(value.query, texts) + ")";
        }
      },
      target);
}

}  // namespace

std::expected<TransformKind, JsonError> deserialize_transform_kind(const JsonNode& node) {
  return read_enum(transform_kind_json_names)(node);
}

std::string_view transform_kind_json_name(TransformKind kind) {
  return json_enum_name(transform_kind_json_names, kind);
}

std::string voice_command_debug_text(const VoiceCommand& command, PayloadTexts texts) {
  // Each alternative of VoiceCommand has its own test below. The chain has no closing
  // static_assert like the one for pull-up targets, so a new alternative needs its line added here
  // by hand; without it the lambda would reach its end with no string to return.
  return std::visit(
      [&](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, voice::PressEnter>) return "PressEnter";
        if constexpr (std::is_same_v<T, voice::Undo>) return "Undo";
        if constexpr (std::is_same_v<T, voice::Tag>) return "Tag(" + text_payload(value.name, texts) + ")";
        if constexpr (std::is_same_v<T, voice::Paste>) return "Paste";
        if constexpr (std::is_same_v<T, voice::Copy>) return "Copy";
        if constexpr (std::is_same_v<T, voice::AddTask>) return "AddTask";
        if constexpr (std::is_same_v<T, voice::AddReminder>) return "AddReminder";
        if constexpr (std::is_same_v<T, voice::PullUp>) {
          return "PullUp(" + pull_up_target_debug_text(value.target, texts) + ")";
        }
        if constexpr (std::is_same_v<T, voice::SetTranscription>) {
          return "SetTranscription(" + text_payload(value.word, texts) + ")";
        }
        if constexpr (std::is_same_v<T, voice::SetCleanup>) {
          return "SetCleanup(" + text_payload(value.word, texts) + ")";
        }
        if constexpr (std::is_same_v<T, voice::Transform>) {
          return "Transform(" +
                 std::string(transform_kind_debug_names[static_cast<std::size_t>(value.kind)]) + ")";
        }
        if constexpr (std::is_same_v<T, voice::OpenApp>)
          return "OpenApp(" + text_payload(value.name, texts) + ")";
        if constexpr (std::is_same_v<T, voice::BlankEmail>) return "BlankEmail";
        if constexpr (std::is_same_v<T, voice::BlankEmailTo>) return "BlankEmailTo";
        if constexpr (std::is_same_v<T, voice::BlankWhatsapp>) return "BlankWhatsapp";
        if constexpr (std::is_same_v<T, voice::BlankWhatsappTo>) return "BlankWhatsappTo";
        if constexpr (std::is_same_v<T, voice::ShowDocument>) return "ShowDocument";
        if constexpr (std::is_same_v<T, voice::FillOutTemplate>) return "FillOutTemplate";
        if constexpr (std::is_same_v<T, voice::SearchDrive>) return "SearchDrive";
        if constexpr (std::is_same_v<T, voice::SearchGoogle>) return "SearchGoogle";
        if constexpr (std::is_same_v<T, voice::AddToDictionary>) return "AddToDictionary";
        if constexpr (std::is_same_v<T, voice::AddToSnippets>) return "AddToSnippets";
        if constexpr (std::is_same_v<T, voice::ClipTag>)
          return "ClipTag" + optional_text_payload(value.tag, texts);
        if constexpr (std::is_same_v<T, voice::AddNote>) return "AddNote";
        if constexpr (std::is_same_v<T, voice::StartRecording>) return "StartRecording";
        if constexpr (std::is_same_v<T, voice::CloudInstruction>) {
          return "CloudInstruction(" + text_payload(value.instruction, texts) + ")";
        }
      },
      command);
}

std::string parsed_voice_command_debug_text(const ParsedVoiceCommand& parsed, PayloadTexts texts) {
  // Both argument and tag are shown in parentheses, so a missing tag, the bare word none, cannot
  // be confused with a tag that is itself called "none", which Full shows as ("none").
  return fmt::format("{} argument=({}) tag={}", voice_command_debug_text(parsed.command, texts),
                     text_payload(parsed.argument, texts),
                     parsed.tag ? "(" + text_payload(*parsed.tag, texts) + ")" : std::string("none"));
}

}  // namespace nuvra
