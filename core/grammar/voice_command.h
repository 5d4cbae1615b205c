#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/json/json_enum.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"

namespace nuvra {

// The kind of a text transform. Stored (statistics history) by its JSON name below, so the names
// are part of the file format.
enum class TransformKind { Bullets, Shorten, Actions, Email, EmailReply, TranslateEs, TranslateEn };

inline constexpr JsonEnumNames<TransformKind, 7> transform_kind_json_names{
    {"bullets", "shorten", "actions", "email", "email_reply", "translate_es", "translate_en"}};

// Reads a stored transform kind: exactly one of the seven lower-case names; anything else (a
// different letter case included) is an UnknownName error that quotes the value and lists the names.
[[nodiscard]] std::expected<TransformKind, JsonError> deserialize_transform_kind(const JsonNode& node);
std::string_view transform_kind_json_name(TransformKind kind);

// What a pull-up command opens in the hub.
namespace pull_up {
struct Tasks {
  friend bool operator==(const Tasks&, const Tasks&) = default;
};
struct Reminders {
  friend bool operator==(const Reminders&, const Reminders&) = default;
};
struct Notes {
  friend bool operator==(const Notes&, const Notes&) = default;
};
// The history, filtered by a tag; no tag means the whole history.
struct History {
  std::optional<std::string> tag;
  friend bool operator==(const History&, const History&) = default;
};
struct HistorySearch {
  std::string query;
  friend bool operator==(const HistorySearch&, const HistorySearch&) = default;
};
}  // namespace pull_up

using PullUpTarget = std::variant<pull_up::Tasks, pull_up::Reminders, pull_up::Notes, pull_up::History,
                                  pull_up::HistorySearch>;

// The commands the grammar recognises. Texts are owned UTF-8.
namespace voice {
struct PressEnter {
  friend bool operator==(const PressEnter&, const PressEnter&) = default;
};
struct Undo {
  friend bool operator==(const Undo&, const Undo&) = default;
};
struct Tag {
  std::string name;
  friend bool operator==(const Tag&, const Tag&) = default;
};
struct Paste {
  friend bool operator==(const Paste&, const Paste&) = default;
};
struct Copy {
  friend bool operator==(const Copy&, const Copy&) = default;
};
struct AddTask {
  friend bool operator==(const AddTask&, const AddTask&) = default;
};
struct AddReminder {
  friend bool operator==(const AddReminder&, const AddReminder&) = default;
};
struct PullUp {
  PullUpTarget target;
  friend bool operator==(const PullUp&, const PullUp&) = default;
};
struct SetTranscription {
  std::string word;
  friend bool operator==(const SetTranscription&, const SetTranscription&) = default;
};
struct SetCleanup {
  std::string word;
  friend bool operator==(const SetCleanup&, const SetCleanup&) = default;
};
struct Transform {
  TransformKind kind = TransformKind::Bullets;
  friend bool operator==(const Transform&, const Transform&) = default;
};
// The application's name as spoken, at most four words.
struct OpenApp {
  std::string name;
  friend bool operator==(const OpenApp&, const OpenApp&) = default;
};
struct BlankEmail {
  friend bool operator==(const BlankEmail&, const BlankEmail&) = default;
};
struct BlankEmailTo {
  friend bool operator==(const BlankEmailTo&, const BlankEmailTo&) = default;
};
struct BlankWhatsapp {
  friend bool operator==(const BlankWhatsapp&, const BlankWhatsapp&) = default;
};
struct BlankWhatsappTo {
  friend bool operator==(const BlankWhatsappTo&, const BlankWhatsappTo&) = default;
};
struct ShowDocument {
  friend bool operator==(const ShowDocument&, const ShowDocument&) = default;
};
struct FillOutTemplate {
  friend bool operator==(const FillOutTemplate&, const FillOutTemplate&) = default;
};
struct SearchDrive {
  friend bool operator==(const SearchDrive&, const SearchDrive&) = default;
};
struct SearchGoogle {
  friend bool operator==(const SearchGoogle&, const SearchGoogle&) = default;
};
struct AddToDictionary {
  friend bool operator==(const AddToDictionary&, const AddToDictionary&) = default;
};
struct AddToSnippets {
  friend bool operator==(const AddToSnippets&, const AddToSnippets&) = default;
};
struct ClipTag {
  std::optional<std::string> tag;
  friend bool operator==(const ClipTag&, const ClipTag&) = default;
};
struct AddNote {
  friend bool operator==(const AddNote&, const AddNote&) = default;
};
// Both "start recording" and "stop recording" give this one value; the action toggles.
struct StartRecording {
  friend bool operator==(const StartRecording&, const StartRecording&) = default;
};
struct CloudInstruction {
  std::string instruction;
  friend bool operator==(const CloudInstruction&, const CloudInstruction&) = default;
};
}  // namespace voice

// The order of the alternatives is fixed: other subsystems rely on the index of each one.
using VoiceCommand =
    std::variant<voice::PressEnter, voice::Undo, voice::Tag, voice::Paste, voice::Copy, voice::AddTask,
                 voice::AddReminder, voice::PullUp, voice::SetTranscription, voice::SetCleanup,
                 voice::Transform, voice::OpenApp, voice::BlankEmail, voice::BlankEmailTo,
                 voice::BlankWhatsapp, voice::BlankWhatsappTo, voice::ShowDocument, voice::FillOutTemplate,
                 voice::SearchDrive, voice::SearchGoogle, voice::AddToDictionary, voice::AddToSnippets,
                 voice::ClipTag, voice::AddNote, voice::StartRecording, voice::CloudInstruction>;

// What the parser recognised in one utterance. No command is an empty optional, never a variant.
struct ParsedVoiceCommand {
  VoiceCommand command;
  // The text the command works on: raw words (case and punctuation as spoken or typed) joined by
  // single spaces; empty when the form has none.
  std::string argument;
  // A tag spoken as "kovi tag <name>" at the end of a prefix-phrase command.
  std::optional<std::string> tag;
  friend bool operator==(const ParsedVoiceCommand&, const ParsedVoiceCommand&) = default;
};

// How the debug forms below show texts that came from the user (tag names, application names,
// instructions, arguments). Log lines use Lengths: dictated text never reaches a log unless the
// caller's debug switch asks for Full.
enum class PayloadTexts { Lengths, Full };

// "PressEnter", "Transform(TranslateEs)", "PullUp(History)", "PullUp(History(4 chars))",
// "ClipTag", "Tag(4 chars)", or with Full texts "Tag(\"work\")".
std::string voice_command_debug_text(const VoiceCommand& command, PayloadTexts texts = PayloadTexts::Lengths);

// "AddTask argument=(8 chars) tag=(4 chars)", "PressEnter argument=(0 chars) tag=none".
std::string parsed_voice_command_debug_text(const ParsedVoiceCommand& parsed,
                                            PayloadTexts texts = PayloadTexts::Lengths);

}  // namespace nuvra
