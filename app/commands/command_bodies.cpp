#include "app/commands/command_bodies.h"

#include <fmt/format.h>
#include <array>
#include <utility>

#include "app/commands/bulk_generation_commands.h"
#include "app/commands/card_commands.h"
#include "app/commands/cloud_action_commands.h"
#include "app/commands/cloud_history_commands.h"
#include "app/commands/cloud_key_commands.h"
#include "app/commands/contact_commands.h"
#include "app/commands/dictionary_commands.h"
#include "app/commands/document_commands.h"
#include "app/commands/history_commands.h"
#include "app/commands/hub_time_zone.h"
#include "app/commands/json_answers.h"
#include "app/commands/microphone_checks.h"
#include "app/commands/model_commands.h"
#include "app/commands/note_commands.h"
#include "app/commands/platform_status_commands.h"
#include "app/commands/program_commands.h"
#include "app/commands/provider_page_commands.h"
#include "app/commands/quick_entry_commands.h"
#include "app/commands/recording_commands.h"
#include "app/commands/settings_commands.h"
#include "app/commands/snippet_commands.h"
#include "app/commands/stats_commands.h"
#include "app/commands/storage_issue_commands.h"
#include "app/commands/storage_issue_list.h"
#include "app/commands/task_commands.h"
#include "app/commands/template_commands.h"
#include "app/commands/window_commands.h"

namespace nuvra {
namespace {

CommandBodyResult answer(std::string json) { return CommandAnswer(std::move(json)); }
CommandBodyResult answer(std::expected<std::string, JsonError> json) {
  if (!json) return std::unexpected(std::move(json.error()));
  return CommandAnswer(std::move(*json));
}
CommandBodyResult answer(CommandAnswer result) { return result; }
CommandBodyResult answer(std::expected<CommandAnswer, JsonError> result) { return result; }

// A text argument that the dispatcher has already found present and a string.
const std::string& checked_text(const JsonNode& arguments, std::string_view key) {
  return arguments.value().find(key)->get_ref<const std::string&>();
}

// What the cloud commands send with: the program's credential store and retry list.
CloudRequestServices cloud_request_services(const CommandScope& scope) {
  return {scope.state.platform.credentials, scope.state.cloud_retries, scope.services.cloud_providers,
          scope.services.log};
}

struct NamedBody {
  std::string_view name;
  CommandBody body;
};

using Scope = CommandScope;
using Arguments = JsonNode;

constexpr std::array command_bodies{
    NamedBody{"get_stats",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    get_stats_command(stats_sources(scope.state), scope.state.platform.clock, arguments));
              }},
    NamedBody{"set_tz_offset",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_tz_offset_command(scope.services.ui_tz_offset_minutes,
                                                    scope.state.live_settings,
                                                    scope.services.usage_insights_upload, arguments));
              }},
    NamedBody{"hub_escape",
              [](const Scope& scope, const Arguments&) {
                return answer(hub_escape_command(scope.state.platform.app));
              }},
    NamedBody{"resize_overlay",
              [](const Scope& scope, const Arguments& arguments) {
                const OverlayCorner corner = scope.state.live_settings.settings_snapshot().overlay_corner;
                return answer(resize_overlay_command(scope.services.windows, corner, arguments));
              }},
    NamedBody{"get_storage_issues",
              [](const Scope&, const Arguments&) { return answer(get_storage_issues_command()); }},
    NamedBody{"retry_storage_issue",
              [](const Scope& scope, const Arguments& arguments) {
                ProgramState& state = scope.state;
                return answer(retry_storage_issue(
                    state.resettable_stores(), [&state] { return state.live_settings.save_settings_now(); },
                    checked_text(arguments, "store")));
              }},
    NamedBody{"reset_storage_issue",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    reset_storage_issue(scope.state.store_resets(), checked_text(arguments, "store")));
              }},
    NamedBody{"reset_all_local_data",
              [](const Scope& scope, const Arguments&) {
                return answer(reset_all_local_data(scope.state.platform.credentials,
                                                   scope.state.platform.data_folder()));
              }},
    NamedBody{"get_autostart_enabled",
              [](const Scope& scope, const Arguments&) {
                return answer(get_autostart_enabled_command(scope.state.platform.autostart));
              }},
    NamedBody{"set_autostart_enabled",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_autostart_enabled_command(scope.state.platform.autostart, arguments,
                                                            scope.services.log));
              }},
    NamedBody{"restart_app",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(restart_app_command(scope.services.restart, arguments));
              }},
    NamedBody{"open_hub", [](const Scope& scope,
                             const Arguments&) { return answer(open_hub_command(scope.services.windows)); }},
    NamedBody{"open_hub_at_history",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    open_hub_at_history_command(scope.services.windows, scope.state.platform.app, arguments));
              }},
    NamedBody{"open_hub_at_page",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    open_hub_at_page_command(scope.services.windows, scope.state.platform.app, arguments));
              }},
    NamedBody{"get_download_status",
              [](const Scope& scope, const Arguments&) {
                return answer(get_download_status_command(scope.state.downloader));
              }},
    NamedBody{"start_onboarding_downloads",
              [](const Scope& scope, const Arguments&) {
                return answer(start_onboarding_downloads_command(scope.state.downloader));
              }},
    NamedBody{"download_model",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(download_model_command(scope.state.downloader, arguments));
              }},
    NamedBody{"force_redownload_model",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(force_redownload_model_command(scope.state.downloader, arguments));
              }},
    NamedBody{"get_status", [](const Scope&, const Arguments&) { return answer(get_status_command()); }},
    // Nothing to ask for on this desktop: every program may send keys and read the selection.
    NamedBody{"request_accessibility",
              [](const Scope&, const Arguments&) { return answer(null_json_answer()); }},
    NamedBody{"get_language",
              [](const Scope& scope, const Arguments&) {
                return answer(get_language_command(scope.state.running_language));
              }},
    NamedBody{"platform", [](const Scope&, const Arguments&) { return answer(platform_command()); }},
    NamedBody{"is_bluetooth_mic",
              [](const Scope& scope, const Arguments&) {
                return answer(is_bluetooth_mic_command(scope.services.microphone));
              }},
    NamedBody{"open_sound_settings",
              [](const Scope& scope, const Arguments&) {
                return answer(open_sound_settings_command(scope.services.shell, scope.services.log));
              }},
    // The hub offers the desktop's sound settings instead (request_microphone).
    NamedBody{"open_microphone_settings",
              [](const Scope&, const Arguments&) { return answer(null_json_answer()); }},
    NamedBody{"copy_to_clipboard",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(copy_to_clipboard_command(scope.services.keyboard, arguments));
              }},
    NamedBody{"note_card_closed",
              [](const Scope& scope, const Arguments&) {
                return answer(
                    note_card_closed_command(scope.services.cards.cards.open.note, scope.services.windows));
              }},
    NamedBody{"open_anthropic_usage",
              [](const Scope& scope, const Arguments&) {
                return answer(open_anthropic_usage_command(scope.services.shell, scope.services.log));
              }},

    NamedBody{"get_settings",
              [](const Scope& scope, const Arguments&) {
                return answer(get_settings_command(scope.state.live_settings));
              }},
    NamedBody{"set_settings",
              [](const Scope& scope, const Arguments& arguments) {
                WindowShell& windows = scope.services.windows;
                const SettingsCommandServices services{
                    scope.state.live_settings, scope.state.platform.app,
                    [&windows](bool dark) { windows.apply_hub_title_bar_theme(dark); }};
                return answer(set_settings_command(services, arguments));
              }},
    NamedBody{"request_microphone",
              [](const Scope& scope, const Arguments&) {
                request_microphone(scope.services.shell);
                return answer(null_json_answer());
              }},

    NamedBody{"cloud_key_status",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    cloud_key_status_command(scope.state.platform.credentials, arguments, scope.services.log));
              }},
    NamedBody{"set_cloud_key",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    set_cloud_key_command(scope.state.platform.credentials, arguments, scope.services.log));
              }},
    NamedBody{"delete_cloud_key",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    delete_cloud_key_command(scope.state.platform.credentials, arguments, scope.services.log));
              }},
    NamedBody{"cloud_default_model",
              [](const Scope&, const Arguments& arguments) { return answer(cloud_default_model_command(arguments)); }},
    NamedBody{"open_cloud_provider_key_page",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    open_cloud_provider_key_page_command(scope.services.shell, arguments, scope.services.log));
              }},
    NamedBody{"open_cloud_provider_account_page",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(open_cloud_provider_account_page_command(scope.services.shell, arguments,
                                                                       scope.services.log));
              }},
    NamedBody{"open_cloud_provider_docs",
              [](const Scope& scope, const Arguments& arguments) {
                const bool spanish = scope.state.running_language == Language::Spanish;
                return answer(
                    open_cloud_provider_docs_command(scope.services.shell, arguments, spanish, scope.services.log));
              }},
    NamedBody{"open_gemini_rate_limits",
              [](const Scope& scope, const Arguments&) {
                return answer(open_gemini_rate_limits_command(scope.services.shell, scope.services.log));
              }},
    NamedBody{"open_openai_usage",
              [](const Scope& scope, const Arguments&) {
                return answer(open_openai_usage_command(scope.services.shell, scope.services.log));
              }},
    NamedBody{"run_cloud_action",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(run_cloud_action_command(cloud_request_services(scope),
                                                       scope.state.live_settings.settings_snapshot(),
                                                       scope.state.picked_files, arguments));
              }},
    NamedBody{"retry_cloud_action",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(retry_cloud_action_command(cloud_request_services(scope), arguments));
              }},
    NamedBody{"dismiss_cloud_action",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(dismiss_cloud_action_command(scope.state.cloud_retries, arguments));
              }},
    NamedBody{"retry_cloud_instruction",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(retry_cloud_instruction_command(scope.services.cloud_actions, arguments));
              }},
    NamedBody{"resolve_cloud_ask",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(resolve_cloud_ask_command(scope.services.cloud_actions, arguments));
              }},
    NamedBody{"open_cloud_quick_entry",
              [](const Scope& scope, const Arguments&) {
                return answer(open_cloud_quick_entry_command(scope.services.cards));
              }},
    NamedBody{"close_cloud_quick_entry",
              [](const Scope& scope, const Arguments&) {
                return answer(
                    close_cloud_quick_entry_command(scope.services.cards, scope.state.quick_entry_attachment));
              }},
    NamedBody{"send_cloud_quick_entry",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(send_cloud_quick_entry_command(scope.services.cloud_actions, arguments));
              }},
    NamedBody{"pick_cloud_quick_entry_file",
              [](const Scope& scope, const Arguments&) {
                return answer(pick_cloud_quick_entry_file_command(scope.services.cloud_actions));
              }},
    NamedBody{"capture_cloud_quick_entry_screenshot",
              [](const Scope& scope, const Arguments&) {
                return answer(capture_cloud_quick_entry_screenshot_command(scope.services.cloud_actions));
              }},
    NamedBody{"clear_cloud_quick_entry_attachment",
              [](const Scope& scope, const Arguments&) {
                scope.state.quick_entry_attachment.clear();
                return answer(null_json_answer());
              }},
    NamedBody{"get_cloud_history",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(get_cloud_history_command(scope.state.cloud_history, arguments));
              }},
    NamedBody{"clear_cloud_history",
              [](const Scope& scope, const Arguments&) {
                return answer(clear_cloud_history_command(scope.state.cloud_history));
              }},
    NamedBody{"set_cloud_history_tag",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_cloud_history_tag_command(scope.state.cloud_history, arguments));
              }},
    NamedBody{"set_cloud_history_text",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_cloud_history_text_command(scope.state.cloud_history, arguments));
              }},
    NamedBody{"delete_cloud_history_entry",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(delete_cloud_history_entry_command(scope.state.cloud_history, arguments));
              }},

    NamedBody{"confirm_pending_email",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(confirm_pending_email_command(scope.services.cards, arguments));
              }},
    NamedBody{"discard_pending_email",
              [](const Scope& scope, const Arguments&) {
                return answer(discard_pending_email_command(scope.services.cards));
              }},
    NamedBody{"confirm_pending_whatsapp",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(confirm_pending_whatsapp_command(scope.services.cards, arguments));
              }},
    NamedBody{"discard_pending_whatsapp",
              [](const Scope& scope, const Arguments&) {
                return answer(discard_pending_whatsapp_command(scope.services.cards));
              }},
    NamedBody{"confirm_pending_dictionary_entry",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(confirm_pending_dictionary_entry_command(scope.services.cards, arguments));
              }},
    NamedBody{"discard_pending_dictionary_entry",
              [](const Scope& scope, const Arguments&) {
                return answer(discard_pending_dictionary_entry_command(scope.services.cards));
              }},
    NamedBody{"confirm_pending_snippet",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(confirm_pending_snippet_command(scope.services.cards, arguments));
              }},
    NamedBody{"discard_pending_snippet",
              [](const Scope& scope, const Arguments&) {
                return answer(discard_pending_snippet_command(scope.services.cards));
              }},
    NamedBody{"confirm_pending_reminder",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(confirm_pending_reminder_command(scope.services.cards, arguments));
              }},
    NamedBody{"discard_pending_reminder",
              [](const Scope& scope, const Arguments&) {
                return answer(discard_pending_reminder_command(scope.services.cards));
              }},

    NamedBody{"get_tasks",
              [](const Scope& scope, const Arguments&) {
                return answer(get_tasks_command(scope.state.records.tasks));
              }},
    NamedBody{"add_task",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(add_task_command(scope.state.records.tasks, scope.state.platform.clock,
                                               arguments, scope.services.log));
              }},
    NamedBody{"set_task_done",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_task_done_command(scope.state.records.tasks, scope.state.platform.clock,
                                                    scope.state.hooks, arguments));
              }},
    NamedBody{"edit_task",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(edit_task_command(scope.state.records.tasks, arguments));
              }},
    NamedBody{"remove_task",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(remove_task_command(scope.state.records.tasks, arguments));
              }},
    NamedBody{"reorder_task",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(reorder_task_command(scope.state.records.tasks, arguments));
              }},
    NamedBody{"set_task_due",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_task_due_command(scope.state.records.tasks, arguments));
              }},
    NamedBody{"set_task_recurrence",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_task_recurrence_command(scope.state.records.tasks, arguments));
              }},
    NamedBody{"acknowledge_reminder",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    acknowledge_reminder_command(scope.state.records.tasks, scope.state.hooks, arguments));
              }},
    NamedBody{"get_notes",
              [](const Scope& scope, const Arguments&) {
                return answer(get_notes_command(scope.state.records.notes));
              }},
    NamedBody{"add_note",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    add_note_command(scope.state.records.notes, scope.state.platform.clock, arguments));
              }},
    NamedBody{"update_note",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    update_note_command(scope.state.records.notes, scope.state.platform.clock, arguments));
              }},
    NamedBody{"set_note_title",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    set_note_title_command(scope.state.records.notes, scope.state.platform.clock, arguments));
              }},
    NamedBody{"set_note_tag",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    set_note_tag_command(scope.state.records.notes, scope.state.platform.clock, arguments));
              }},
    NamedBody{"remove_note",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(remove_note_command(scope.state.records.notes, arguments));
              }},
    NamedBody{"get_dictionary",
              [](const Scope& scope, const Arguments&) {
                return answer(get_dictionary_command(scope.state.records.dictionary));
              }},
    NamedBody{"add_dictionary_entry",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(add_dictionary_entry_command(scope.state.records.dictionary, arguments));
              }},
    NamedBody{"remove_dictionary_entry",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(remove_dictionary_entry_command(scope.state.records.dictionary, arguments));
              }},
    NamedBody{"update_dictionary_entry",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(update_dictionary_entry_command(scope.state.records.dictionary, arguments));
              }},
    NamedBody{"get_snippets",
              [](const Scope& scope, const Arguments&) {
                return answer(get_snippets_command(scope.state.records.snippets));
              }},
    NamedBody{"add_snippet",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(add_snippet_command(scope.state.records.snippets, arguments));
              }},
    NamedBody{"remove_snippet",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(remove_snippet_command(scope.state.records.snippets, arguments));
              }},
    NamedBody{"update_snippet",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(update_snippet_command(scope.state.records.snippets, arguments));
              }},
    NamedBody{"get_contacts",
              [](const Scope& scope, const Arguments&) {
                return answer(get_contacts_command(scope.state.records.contacts));
              }},
    NamedBody{"add_contact",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(add_contact_command(scope.state.records.contacts, arguments));
              }},
    NamedBody{
        "remove_contact",
        [](const Scope& scope,
           const Arguments&
               arguments) { return answer(remove_contact_command(scope.state.records.contacts, arguments)); }},
    NamedBody{
        "update_contact",
        [](const Scope& scope,
           const Arguments&
               arguments) { return answer(update_contact_command(scope.state.records.contacts, arguments)); }},
    NamedBody{"get_recordings",
              [](const Scope& scope, const Arguments&) {
                return answer(get_recordings_command(scope.state.recordings, scope.state.hooks));
              }},
    NamedBody{"start_recording",
              [](const Scope& scope, const Arguments&) {
                return answer(start_recording_command(scope.services.long_recordings));
              }},
    NamedBody{"stop_recording",
              [](const Scope& scope, const Arguments&) {
                return answer(stop_recording_command(scope.services.long_recordings));
              }},
    NamedBody{"get_recording_status",
              [](const Scope& scope, const Arguments&) {
                return answer(get_recording_status_command(scope.services.long_recordings));
              }},
    NamedBody{"remove_recording",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(remove_recording_command(scope.state.recordings, arguments));
              }},
    NamedBody{"export_recording",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    export_recording_command(scope.state.recordings, scope.services.file_dialogs, arguments));
              }},
    NamedBody{"get_history",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(get_history_command(scope.state.records.stats, arguments));
              }},
    NamedBody{"get_transform_history",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(get_transform_history_command(scope.state.records.stats, arguments));
              }},
    NamedBody{"load_more_history",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(load_more_history_command(scope.state.records.stats, arguments));
              }},
    NamedBody{"get_tags",
              [](const Scope& scope, const Arguments&) {
                return answer(get_tags_command(scope.state.records.stats));
              }},
    NamedBody{"set_history_tag",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_history_tag_command(scope.state.records.stats, arguments));
              }},
    NamedBody{"set_history_text",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(set_history_text_command(scope.state.records.stats, arguments));
              }},
    NamedBody{"delete_history_entry",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(delete_history_entry_command(scope.state.records.stats, arguments));
              }},
    NamedBody{"clear_history",
              [](const Scope& scope, const Arguments&) {
                return answer(clear_history_command(scope.state.records.stats));
              }},
    NamedBody{"get_monthly_stats",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(get_monthly_stats_command(stats_sources(scope.state), arguments));
              }},

    NamedBody{"get_documents",
              [](const Scope& scope, const Arguments&) {
                return answer(get_documents_command(scope.state.documents));
              }},
    NamedBody{"add_document",
              [](const Scope& scope, const Arguments&) {
                return answer(add_document_command(scope.state.documents, scope.state.platform.clock,
                                                   scope.services.file_dialogs));
              }},
    NamedBody{"rename_document",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(rename_document_command(scope.state.documents, arguments));
              }},
    NamedBody{"remove_document",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(remove_document_command(scope.state.documents, arguments));
              }},
    NamedBody{"get_document_bytes",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(get_document_bytes_command(scope.state.documents, arguments));
              }},
    NamedBody{"preview_document",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(preview_document_command(scope.services.cards, arguments));
              }},
    NamedBody{"focus_document_preview",
              [](const Scope& scope, const Arguments&) {
                return answer(focus_document_preview_command(scope.services.cards.bar));
              }},
    NamedBody{"unfocus_document_preview",
              [](const Scope& scope, const Arguments&) {
                return answer(unfocus_document_preview_command(scope.services.cards.bar));
              }},
    NamedBody{"get_templates",
              [](const Scope& scope, const Arguments&) {
                return answer(get_templates_command(scope.state.templates));
              }},
    NamedBody{"add_template",
              [](const Scope& scope, const Arguments&) {
                return answer(add_template_command(scope.state.templates, scope.state.platform.clock,
                                                   scope.services.file_dialogs));
              }},
    NamedBody{"add_template_from_text",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    add_template_from_text_command(scope.state.templates, scope.state.platform.clock, arguments));
              }},
    NamedBody{"rename_template",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(rename_template_command(scope.state.templates, arguments));
              }},
    NamedBody{"remove_template",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(remove_template_command(scope.state.templates, arguments));
              }},
    NamedBody{"fill_template_text",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    fill_template_text_command(scope.state.templates, scope.state.platform.clock, arguments));
              }},
    NamedBody{"generate_from_template",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(generate_from_template_command(scope.state.templates, scope.state.platform.clock,
                                                             scope.services.file_dialogs, arguments));
              }},
    NamedBody{"import_bulk_csv",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    import_bulk_csv_command(scope.state.templates, scope.services.file_dialogs, arguments));
              }},
    NamedBody{"pick_bulk_output_folder",
              [](const Scope& scope, const Arguments&) {
                return answer(
                    pick_bulk_output_folder_command(scope.services.file_dialogs, scope.state.picked_folders));
              }},
    NamedBody{"bulk_generate_from_template",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(bulk_generate_from_template_command(
                    scope.state.templates, scope.state.platform.clock, scope.state.picked_folders, arguments));
              }},
    NamedBody{"open_bulk_output_folder",
              [](const Scope& scope, const Arguments& arguments) {
                return answer(
                    open_bulk_output_folder_command(scope.services.shell, scope.state.picked_folders, arguments));
              }},
};

// Every row of the table has its body, in the table's order.
constexpr bool bodies_follow_table() {
  if (command_bodies.size() != ui_command_table.size()) return false;
  for (std::size_t index = 0; index < command_bodies.size(); ++index) {
    if (command_bodies[index].name != ui_command_table[index].name) return false;
  }
  return true;
}
static_assert(bodies_follow_table(),
              "command_bodies must name the commands of ui_command_table in its order");

}  // namespace

CommandBody ui_command_body(std::size_t index) { return command_bodies.at(index).body; }

std::string command_not_found_text(std::string_view name) {
  return fmt::format("Command {} not found", name);
}

}  // namespace nuvra
