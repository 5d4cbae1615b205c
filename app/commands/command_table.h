#pragma once

// Every UI command the pages may call: its name, the arguments it takes by key and their JSON types,
// whether it runs on the main thread or as a task on the blocking pool, its answer and how it may
// refuse. The dispatcher takes the arguments by this table, and the build writes it out as the file
// the pages' command wrappers are checked against (command_table_file.h), so the two cannot differ.
// Constant data only: the file's generator reads it without the program's library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "core/local_model/model_catalogue.h"
#include "core/records/settings.h"
#include "core/records/task_store.h"

namespace nuvra {

// The JSON value an argument takes.
enum class ArgumentType : std::uint8_t {
  U64,             // an integer from 0 to 2^64 - 1: no sign, fraction or exponent
  I32,             // an integer from -2^31 to 2^31 - 1
  U32,             // an integer from 0 to 2^32 - 1
  Number,          // any finite number, read as a double
  Text,            // a string
  Boolean,         // true or false
  TextList,        // an array of strings
  TextObject,      // an object whose values are strings (a variable name to its value)
  TextObjectList,  // an array of such objects
  Choice,          // one of the argument's choices, byte for byte
  Settings,        // the settings record in its UI form, read by the command itself
};

struct CommandArgument {
  std::string_view key;  // lowerCamelCase, as the pages send it
  ArgumentType type = ArgumentType::Text;
  bool optional = false;  // absent and null both mean none
  // A choice's enumeration as the pages name it ("CloudProvider"), and its values.
  std::string_view choice_name = {};
  std::span<const std::string_view> choices = {};
};

enum class CommandRuns : std::uint8_t {
  Main,  // in the dispatcher's call, on the main thread, answered before it returns
  Task,  // on the blocking pool: it waits on the user, the network or long file work
};

// How a command may refuse once its arguments were taken; every other trouble shows in its answer.
enum class CommandRejects : std::uint8_t {
  Never,
  Text,        // with a JSON string
  CloudError,  // with the JSON form of a cloud error
};

struct UiCommand {
  std::string_view name;
  std::array<CommandArgument, 4> argument_slots = {};
  std::size_t argument_count = 0;
  // The answer's form as the pages' wrappers type it: "null", "boolean", "TaskItem | null",
  // "HistoryEntry[]", "FileOutcome<DocumentEntry>"... Records are named by their type.
  std::string_view answer;
  CommandRuns runs = CommandRuns::Main;
  CommandRejects rejects = CommandRejects::Never;

  // In the order they are taken.
  constexpr std::span<const CommandArgument> arguments() const {
    return {argument_slots.data(), argument_count};
  }
};

// The choices of resolve_cloud_ask: what a cloud instruction goes with.
inline constexpr std::array<std::string_view, 4> cloud_ask_choice_names{"selection", "screenshot", "pdf",
                                                                        "just_answer"};

namespace command_rows {

constexpr CommandArgument u64(std::string_view key) { return {key, ArgumentType::U64}; }
constexpr CommandArgument i32(std::string_view key) { return {key, ArgumentType::I32}; }
constexpr CommandArgument u32(std::string_view key) { return {key, ArgumentType::U32}; }
constexpr CommandArgument number(std::string_view key) { return {key, ArgumentType::Number}; }
constexpr CommandArgument text(std::string_view key) { return {key, ArgumentType::Text}; }
constexpr CommandArgument boolean(std::string_view key) { return {key, ArgumentType::Boolean}; }
constexpr CommandArgument text_list(std::string_view key) { return {key, ArgumentType::TextList}; }
constexpr CommandArgument text_object(std::string_view key) { return {key, ArgumentType::TextObject}; }
constexpr CommandArgument text_object_list(std::string_view key) {
  return {key, ArgumentType::TextObjectList};
}
constexpr CommandArgument settings_record(std::string_view key) { return {key, ArgumentType::Settings}; }
constexpr CommandArgument choice(std::string_view key, std::string_view name,
                                 std::span<const std::string_view> values) {
  return {key, ArgumentType::Choice, false, name, values};
}
constexpr CommandArgument optional(CommandArgument argument) {
  argument.optional = true;
  return argument;
}

constexpr CommandArgument provider() {
  return choice("provider", "CloudProvider", cloud_provider_json_names.names);
}
constexpr CommandArgument model_kind() { return choice("kind", "ModelKind", model_kind_json_names.names); }

constexpr UiCommand command(std::string_view name, std::initializer_list<CommandArgument> arguments,
                            std::string_view answer, CommandRuns runs, CommandRejects rejects) {
  UiCommand row{name, {}, arguments.size(), answer, runs, rejects};
  if (arguments.size() > row.argument_slots.size()) throw "a command takes at most four arguments";
  for (std::size_t index = 0; index < arguments.size(); ++index)
    row.argument_slots[index] = arguments.begin()[index];
  return row;
}
constexpr UiCommand main_command(std::string_view name, std::initializer_list<CommandArgument> arguments,
                                 std::string_view answer, CommandRejects rejects = CommandRejects::Never) {
  return command(name, arguments, answer, CommandRuns::Main, rejects);
}
constexpr UiCommand task_command(std::string_view name, std::initializer_list<CommandArgument> arguments,
                                 std::string_view answer, CommandRejects rejects = CommandRejects::Never) {
  return command(name, arguments, answer, CommandRuns::Task, rejects);
}

}  // namespace command_rows

// Grouped by the part of the program that serves them. The order means nothing to the dispatcher.
inline constexpr auto ui_command_table = [] {
  using namespace command_rows;
  return std::array{
      // The program, its windows, models and platform.
      main_command("get_stats", {i32("tzOffsetMinutes")}, "StatsSummary"),
      main_command("set_tz_offset", {i32("tzOffsetMinutes")}, "null"),
      main_command("hub_escape", {}, "null"),
      main_command("resize_overlay", {number("width"), number("height")}, "null"),
      main_command("get_storage_issues", {}, "StorageIssue[]"),
      main_command("retry_storage_issue", {text("store")}, "null", CommandRejects::Text),
      main_command("reset_storage_issue", {text("store")}, "null", CommandRejects::Text),
      main_command("reset_all_local_data", {}, "null", CommandRejects::Text),
      main_command("get_autostart_enabled", {}, "boolean"),
      main_command("set_autostart_enabled", {boolean("enabled")}, "null"),
      main_command("restart_app",
                   {optional(choice("languageOverride", "Language", language_json_names.names))}, "null",
                   CommandRejects::Text),
      main_command("open_hub", {}, "null"),
      main_command("open_hub_at_history", {optional(text("tag")), optional(text("query"))}, "null"),
      main_command("open_hub_at_page", {text("page")}, "null"),
      main_command("get_download_status", {}, "ModelDownloadStatus[]"),
      main_command("start_onboarding_downloads", {}, "null"),
      main_command("download_model", {model_kind()}, "null"),
      main_command("force_redownload_model", {model_kind()}, "null"),
      main_command("get_status", {}, "PermissionStatus"),
      main_command("request_accessibility", {}, "null"),
      main_command("get_language", {}, "\"english\" | \"spanish\""),
      main_command("platform", {}, "\"windows\""),
      main_command("is_bluetooth_mic", {}, "boolean"),
      main_command("open_sound_settings", {}, "null"),
      main_command("open_microphone_settings", {}, "null"),
      main_command("copy_to_clipboard", {text("text")}, "boolean"),
      main_command("note_card_closed", {}, "null"),
      main_command("open_anthropic_usage", {}, "null"),

      // Settings and the microphone.
      main_command("get_settings", {}, "Settings"),
      main_command("set_settings", {settings_record("settings")}, "null", CommandRejects::Text),
      main_command("request_microphone", {}, "null"),

      // Cloud language models.
      main_command("cloud_key_status", {provider()}, "CloudKeyStatus"),
      main_command("set_cloud_key", {provider(), text("key")}, "CloudKeyStatus", CommandRejects::CloudError),
      main_command("delete_cloud_key", {provider()}, "CloudKeyStatus", CommandRejects::CloudError),
      main_command("cloud_default_model", {provider()}, "string"),
      main_command("open_cloud_provider_key_page", {provider()}, "null"),
      main_command("open_cloud_provider_account_page", {provider()}, "null"),
      main_command("open_cloud_provider_docs", {provider()}, "null"),
      main_command("open_gemini_rate_limits", {}, "null"),
      main_command("open_openai_usage", {}, "null"),
      task_command("run_cloud_action",
                   {text("prompt"), optional(text("system")), optional(text("attachmentPath"))},
                   "CloudActionResult"),
      task_command("retry_cloud_action", {u64("id")}, "CloudActionResult"),
      main_command("dismiss_cloud_action", {u64("id")}, "null"),
      task_command("retry_cloud_instruction", {u64("id")}, "null"),
      task_command("resolve_cloud_ask",
                   {text("instruction"), choice("choice", "CloudAskChoice", cloud_ask_choice_names)}, "null"),
      main_command("open_cloud_quick_entry", {}, "null"),
      main_command("close_cloud_quick_entry", {}, "null"),
      task_command("send_cloud_quick_entry", {text("instruction"), optional(text("memory"))}, "null"),
      task_command("pick_cloud_quick_entry_file", {}, "QuickEntryAttachment | null", CommandRejects::Text),
      task_command("capture_cloud_quick_entry_screenshot", {}, "QuickEntryAttachment | null",
                   CommandRejects::Text),
      main_command("clear_cloud_quick_entry_attachment", {}, "null"),
      main_command("get_cloud_history", {u64("limit")}, "CloudHistoryItem[]"),
      main_command("clear_cloud_history", {}, "null"),
      main_command("set_cloud_history_tag", {u64("id"), optional(text("tag"))}, "boolean"),
      main_command("set_cloud_history_text", {u64("id"), text("text")}, "boolean"),
      main_command("delete_cloud_history_entry", {u64("id")}, "boolean"),

      // The bar's confirmation cards.
      main_command("confirm_pending_email", {text("toEmail"), text("subject"), text("body")}, "boolean"),
      main_command("discard_pending_email", {}, "boolean"),
      main_command("confirm_pending_whatsapp", {text("toPhone"), text("body")}, "null", CommandRejects::Text),
      main_command("discard_pending_whatsapp", {}, "boolean"),
      main_command("confirm_pending_dictionary_entry", {text("mishear"), text("correct")}, "boolean"),
      main_command("discard_pending_dictionary_entry", {}, "boolean"),
      main_command("confirm_pending_snippet", {text("trigger"), text("expansion")}, "boolean"),
      main_command("discard_pending_snippet", {}, "boolean"),
      main_command("confirm_pending_reminder", {text("text"), u64("dueTs")}, "boolean"),
      main_command("discard_pending_reminder", {}, "boolean"),

      // Personal records.
      main_command("get_tasks", {}, "TaskItem[]"),
      main_command("add_task", {text("text")}, "TaskItem | null"),
      main_command("set_task_done", {u64("id"), boolean("done")}, "boolean"),
      main_command("edit_task", {u64("id"), text("text")}, "boolean"),
      main_command("remove_task", {u64("id")}, "boolean"),
      main_command("reorder_task", {u64("id"), u64("newIndex")}, "boolean"),
      main_command("set_task_due", {u64("id"), optional(u64("dueTs"))}, "boolean"),
      main_command("set_task_recurrence",
                   {u64("id"), optional(choice("recurrence", "Recurrence", recurrence_json_names.names))},
                   "boolean"),
      main_command("acknowledge_reminder", {u64("id")}, "boolean"),
      main_command("get_notes", {}, "Note[]"),
      main_command("add_note", {text("text")}, "Note | null"),
      main_command("update_note", {u64("id"), text("text")}, "boolean"),
      main_command("set_note_title", {u64("id"), text("title")}, "boolean"),
      main_command("set_note_tag", {u64("id"), optional(text("tag"))}, "boolean"),
      main_command("remove_note", {u64("id")}, "boolean"),
      main_command("get_dictionary", {}, "DictionaryEntryView[]"),
      main_command("add_dictionary_entry", {text("correct"), text_list("mishears")}, "null"),
      main_command("remove_dictionary_entry", {text("correct")}, "null"),
      main_command("update_dictionary_entry", {text("oldCorrect"), text("newCorrect"), text_list("mishears")},
                   "boolean"),
      main_command("get_snippets", {}, "SnippetEntry[]"),
      main_command("add_snippet", {text("trigger"), text("expansion")}, "null"),
      main_command("remove_snippet", {text("trigger")}, "null"),
      main_command("update_snippet", {text("oldTrigger"), text("newTrigger"), text("expansion")}, "boolean"),
      main_command("get_contacts", {}, "ContactEntry[]"),
      main_command("add_contact", {text("name"), optional(text("email")), optional(text("phone"))}, "null"),
      main_command("remove_contact", {text("name")}, "null"),
      main_command("update_contact",
                   {text("oldName"), text("newName"), optional(text("email")), optional(text("phone"))},
                   "boolean"),
      main_command("get_recordings", {}, "RecordingView[]"),
      main_command("start_recording", {}, "boolean"),
      main_command("stop_recording", {}, "RecordingView | null"),
      main_command("get_recording_status", {}, "RecordingPreview"),
      main_command("remove_recording", {u64("id")}, "boolean"),
      task_command("export_recording", {u64("id")}, "boolean"),
      main_command("get_history", {u64("limit")}, "HistoryEntry[]"),
      main_command("get_transform_history", {u64("limit")}, "HistoryEntry[]"),
      main_command("load_more_history", {optional(text("tag")), optional(text("query")), u64("offset")},
                   "ListPage"),
      main_command("get_tags", {}, "string[]"),
      main_command("set_history_tag", {u64("tsUnix"), text("text"), optional(text("tag"))}, "boolean"),
      main_command("set_history_text", {u64("tsUnix"), text("text"), text("newText")}, "boolean"),
      main_command("delete_history_entry", {u64("tsUnix"), text("text")}, "boolean"),
      main_command("clear_history", {}, "null"),
      main_command("get_monthly_stats", {i32("year"), u32("month"), i32("tzOffsetMinutes")}, "MonthlyStats"),

      // Reference documents and templates.
      main_command("get_documents", {}, "DocumentEntry[]"),
      task_command("add_document", {}, "FileOutcome<DocumentEntry>"),
      main_command("rename_document", {u64("id"), text("name")}, "boolean"),
      main_command("remove_document", {u64("id")}, "boolean"),
      main_command("get_document_bytes", {u64("id")}, "string | null"),
      main_command("preview_document", {u64("id")}, "null"),
      main_command("focus_document_preview", {}, "null"),
      main_command("unfocus_document_preview", {}, "null"),
      main_command("get_templates", {}, "TemplateEntry[]"),
      task_command("add_template", {}, "FileOutcome<TemplateEntry>"),
      main_command("add_template_from_text", {text("name"), text("content")}, "FileOutcome<TemplateEntry>"),
      main_command("rename_template", {u64("id"), text("name")}, "boolean"),
      main_command("remove_template", {u64("id")}, "boolean"),
      main_command("fill_template_text", {u64("id"), text_object("values")}, "FileOutcome<string>"),
      task_command("generate_from_template", {u64("id"), text_object("values")}, "FileOutcome<null>"),
      task_command("import_bulk_csv", {u64("id")}, "BulkCsvRows | null"),
      task_command("pick_bulk_output_folder", {}, "string | null"),
      task_command("bulk_generate_from_template",
                   {u64("id"), text_object_list("rows"), text("filenamePattern"), text("destDir")},
                   "BulkGenerationResult | null"),
      main_command("open_bulk_output_folder", {text("destDir")}, "boolean"),
  };
}();

// The position of the command in ui_command_table; the table's size when no command has the name.
constexpr std::size_t ui_command_index(std::string_view name) {
  for (std::size_t index = 0; index < ui_command_table.size(); ++index) {
    if (ui_command_table[index].name == name) return index;
  }
  return ui_command_table.size();
}

}  // namespace nuvra
