/*
 * Carries out recognized voice commands in two passes over the same variant. The inline pass runs
 * the commands that use up the dictated text and answers whether it did; the dispatch pass then
 * gets the same command and does what is left. Commands handled in both, such as SearchDrive, look
 * at has_text in the second pass so that they do not run twice. Some actions are called directly,
 * others through the callbacks in RoutedVoiceActions.
 */
#include "app/actions/voice_command_dispatch.h"

#include <optional>
#include <string>
#include <variant>

#include "app/actions/action_status.h"
#include "app/actions/immediate_actions.h"
#include "app/actions/open_app_action.h"
#include "app/actions/search_actions.h"
#include "app/actions/tier_change.h"
#include "app/dictation/flowbar_events.h"
#include "app/local_worker/local_model_path.h"
#include "core/runtime/log_line.h"

namespace nuvra {
namespace {

// Joins several lambdas into one callable for std::visit by inheriting from each of them. The
// using-declaration puts their call operators into one overload set; without it a call would be
// ambiguous between the bases.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

ShellActionServices shell_services(const VoiceActionServices& services) {
  return {services.shell, services.windows, services.spanish, services.log};
}

// The selection of the focused application as a text for a routed action: empty when nothing is
// selected.
std::string selection_or_empty(const VoiceActionServices& services) {
  return services.keyboard.copy_selection_text().value_or(std::string());
}

// The order of the checks decides what the user reads: with nothing selected and no model
// installed, the bar says "Nothing selected".
void transform_selection(const VoiceActionServices& services, TransformKind kind, bool has_text) {
  // These kinds rewrote the dictated text itself before it was pasted.
  const bool dictated_kind = kind == TransformKind::Email || kind == TransformKind::TranslateEs ||
                             kind == TransformKind::TranslateEn;
  // Example: Email with dictated text stops here, while Email said alone goes on to the selection.
  // A Summary works on the selection in both cases.
  if (has_text && dictated_kind) return;
  const std::optional<std::string> selection = services.keyboard.copy_selection_text();
  if (!selection) {
    write_log_line(services.log, "[kovi] transform: nothing selected");
    emit_status_pair(services.windows, in_language(services.spanish, "Nothing selected", "Nada seleccionado"),
                     false);
    return;
  }
  if (!cleanup_model_installed(services.cleanup_model_path)) {
    emit_status_pair(services.windows,
                     in_language(services.spanish, "Error: cleanup model not found",
                                 "Error: no se encontró el modelo de limpieza"),
                     false);
    return;
  }
  // On a selection, Email means answering it, so the result opens as a card rather than as the
  // bar's summary.
  if (kind == TransformKind::Email) {
    run_routed(services.routed.draft_email_reply, *selection);
  } else {
    run_routed(services.routed.execute_transform_selection, kind, *selection);
  }
}

}  // namespace

// True means the text is used up, not that the action succeeded: a task that could not be added
// shows its failed status and still answers true, which keeps the pipeline from pasting the text
// as well.
bool execute_inline_voice_command(const VoiceActionServices& services, const VoiceCommand& command,
                                  std::string_view text) {
  const RoutedVoiceActions& routed = services.routed;
  // An exact handler wins over the generic one at the end, so a command without a handler of its
  // own answers false and its text is left to be pasted. A new command type lands there without a
  // compile error.
  return std::visit(
      Overloaded{
          [&](const voice::Copy&) {
            copy_dictated_text(services, text);
            return true;
          },
          [&](const voice::AddTask&) {
            const FlowbarStatusBasic status = add_task_from_text(services, text);
            emit_status_pair(services.windows, status.text, status.ok);
            return true;
          },
          [&](const voice::AddReminder&) {
            // Without the callback the offset is 0, the same value the callback gives before the
            // hub has sent one.
            const std::int32_t tz_offset = services.tz_offset_minutes ? services.tz_offset_minutes() : 0;
            run_routed(routed.execute_add_reminder, text, services.clock.unix_seconds(), tz_offset);
            return true;
          },
          [&](const voice::BlankEmail&) {
            run_routed(routed.execute_blank_email, text);
            return true;
          },
          [&](const voice::BlankEmailTo&) {
            run_routed(routed.execute_blank_email_to, text);
            return true;
          },
          [&](const voice::BlankWhatsapp&) {
            run_routed(routed.execute_blank_whatsapp, text);
            return true;
          },
          [&](const voice::BlankWhatsappTo&) {
            run_routed(routed.execute_blank_whatsapp_to, text);
            return true;
          },
          [&](const voice::ShowDocument&) {
            run_routed(routed.execute_show_document, text);
            return true;
          },
          [&](const voice::FillOutTemplate&) {
            run_routed(routed.execute_fill_out_template, text);
            return true;
          },
          [&](const voice::SearchDrive&) {
            execute_search_drive(shell_services(services), text);
            return true;
          },
          [&](const voice::SearchGoogle&) {
            execute_search_google(shell_services(services), text);
            return true;
          },
          [](const auto&) { return false; },
      },
      command);
}

// There is no generic handler here, so a command type added to the variant does not compile until
// it gets a handler, if only an empty one. Paste alone sets the returned error; for the other
// commands it stays empty.
std::optional<std::string> dispatch_voice_command(const VoiceActionServices& services,
                                                  const VoiceCommand& command, bool undo_with_text,
                                                  bool has_text) {
  const RoutedVoiceActions& routed = services.routed;
  std::optional<std::string> error;
  std::visit(
      Overloaded{
          [&](const voice::PressEnter&) { press_enter(services); },
          [&](const voice::Undo&) { undo_last(services, undo_with_text); },
          [&](const voice::Paste&) { error = paste_again(services); },
          [&](const voice::PullUp& pull_up) { run_routed(routed.show_pullup_list, pull_up.target); },
          [&](const voice::SetTranscription& tier) {
            // The word is passed on as spoken; change_tier decides whether it names a tier and
            // reports one it does not know.
            change_tier(services, TierSetting::Transcription, tier.word);
          },
          [&](const voice::SetCleanup& tier) { change_tier(services, TierSetting::Cleanup, tier.word); },
          [&](const voice::Transform& transform) { transform_selection(services, transform.kind, has_text); },
          [&](const voice::OpenApp& open) {
            emit_flowbar_status(services.windows,
                                execute_open_app(services.shell, services.spanish, open.name));
          },
          [&](const voice::BlankEmail&) {
            // With text, the inline step has already run this action, and repeating it would start
            // a second message. Said alone, the command runs here with an empty text.
            if (!has_text) run_routed(routed.execute_blank_email, std::string_view());
          },
          [&](const voice::BlankWhatsapp&) {
            if (!has_text) run_routed(routed.execute_blank_whatsapp, std::string_view());
          },
          [&](const voice::SearchDrive&) {
            if (!has_text) execute_search_drive(shell_services(services), std::string_view());
          },
          // Said alone, a web search has nothing to look for: the bar says so rather than nothing
          // happening at all.
          [&](const voice::SearchGoogle&) {
            if (!has_text) execute_search_google(shell_services(services), std::string_view());
          },
          [&](const voice::AddToDictionary&) {
            // The selection is a temporary string that lives until run_routed returns, so a view
            // of it must not be kept beyond the call.
            run_routed(routed.execute_add_to_dictionary, selection_or_empty(services));
          },
          [&](const voice::AddToSnippets&) {
            run_routed(routed.execute_add_to_snippets, selection_or_empty(services));
          },
          [&](const voice::ClipTag& clip) { run_routed(routed.execute_clip_selection, clip.tag); },
          [&](const voice::AddNote&) { run_routed(routed.execute_add_note); },
          [&](const voice::StartRecording&) { run_routed(routed.show_recording_preview); },
          [&](const voice::CloudInstruction& cloud) {
            run_routed(routed.dispatch_cloud_instruction, cloud.instruction);
          },
          // The pipeline keeps the tag with the dictation's session record.
          [](const voice::Tag&) {},
          // Carried out by the inline step with their text, or nothing to do without one.
          [](const voice::Copy&) {},
          [](const voice::AddTask&) {},
          [](const voice::AddReminder&) {},
          [](const voice::BlankEmailTo&) {},
          [](const voice::BlankWhatsappTo&) {},
          [](const voice::ShowDocument&) {},
          [](const voice::FillOutTemplate&) {},
      },
      command);
  return error;
}

}  // namespace nuvra
