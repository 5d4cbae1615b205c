#include "app/program/dictation_engine.h"

#include <filesystem>
#include <utility>

#include "app/actions/cards/dictionary_card.h"
#include "app/actions/cards/email_card.h"
#include "app/actions/cards/note_card.h"
#include "app/actions/cards/recording_preview.h"
#include "app/actions/cards/reminder_card.h"
#include "app/actions/cards/snippet_card.h"
#include "app/actions/cards/whatsapp_card.h"
#include "app/actions/clip_action.h"
#include "app/actions/cloud_instruction.h"
#include "app/actions/pullup_lists.h"
#include "app/actions/transforms/email_reply_draft.h"
#include "app/actions/transforms/text_transforms.h"
#include "app/dictation/speech_decoder.h"
#include "app/local_worker/local_model_path.h"
#include "app/local_worker/local_transform.h"
#include "app/local_worker/transcript_cleanup.h"
#include "app/program/program_card_services.h"
#include "app/program/program_cloud_services.h"
#include "asr/asr_engine.h"
#include "core/runtime/log_line.h"
#include "core/storage/file_names.h"

namespace nuvra {
namespace {

// A shared handle that does not own what it points to: the capture's services take shared handles,
// and the program's clock and application handle live as long as the process.
template <class Object>
std::shared_ptr<Object> unowned(Object& object) {
  return std::shared_ptr<Object>(std::shared_ptr<Object>(), &object);
}

TransformActionServices transform_services(ProgramState& state, ForegroundApp& foreground_app,
                                           const std::filesystem::path& data_folder) {
  return {
      .run_local_transform =
          [&state, model = local_llm_model_path(data_folder), reports = pending_reports_dir(data_folder)](
              TransformKind kind, std::string_view text) {
            return run_local_transform(
                kind, text, {state.worker, state.platform.clock, state.running_language, model, reports});
          },
      .cleanup_model_path = local_llm_model_path(data_folder),
      .windows = state.platform.app,
      .clock = state.platform.clock,
      .stats = state.records.stats,
      .foreground_app = foreground_app,
      .spanish = state.running_language == Language::Spanish,
  };
}

// The pull-up lists and the clip reach the same bar, keyboard and stores as the cards, and label a clip
// with the application the transforms label theirs with.
RecordActionServices record_actions(const CardServices& cards, const TransformActionServices& transforms) {
  return {.windows = cards.windows,
          .keyboard = cards.keyboard,
          .foreground_app = transforms.foreground_app,
          .clock = cards.clock,
          .records = cards.records,
          .spanish = cards.spanish,
          .log = cards.log};
}

// A cloud instruction waits on a dialog, a snip and a request for minutes: it goes to the blocking
// pool, and the dictation's thread ends as for any other command. One that breaks off (out of memory,
// a library's exception) shows the bar its failure card instead of leaving it at "Working…".
std::function<void(std::string_view)> cloud_instruction_action(
    const std::optional<CloudActionServices>& cloud, CommandTaskPool* tasks) {
  if (!cloud || tasks == nullptr) return {};
  return [services = &*cloud, tasks](std::string_view instruction) {
    tasks->post([services, instruction = std::string(instruction)] {
      try {
        dispatch_cloud_instruction(*services, instruction);
      } catch (...) {
        write_log_line(services->log, "[kovi] cloud instruction ended abnormally");
        emit_cloud_failure(services->windows, broken_off_cloud_failure());
      }
    });
  };
}

// The routed actions whose owners exist; the others stay unset.
RoutedVoiceActions routed_actions(const CardServices& cards, const DocumentActionServices& documents,
                                  const TransformActionServices& transforms,
                                  std::function<void(std::string_view)> cloud_instruction) {
  return {
      .execute_add_reminder =
          [&cards](std::string_view text, std::uint64_t now, std::int32_t tz_offset_minutes) {
            execute_add_reminder(cards, text, now, tz_offset_minutes);
          },
      .show_pullup_list =
          [&cards, &transforms](const PullUpTarget& request) {
            show_pullup_list(record_actions(cards, transforms), request);
          },
      .execute_transform_selection =
          [&transforms](TransformKind kind, std::string_view selected) {
            execute_transform_selection(transforms, kind, selected);
          },
      .draft_email_reply = [&transforms, &cards](
                               std::string_view selected) { draft_email_reply(transforms, cards, selected); },
      .execute_blank_email = [&cards](std::string_view text) { execute_blank_email(cards, text); },
      .execute_blank_email_to = [&cards](std::string_view text) { execute_blank_email_to(cards, text); },
      .execute_blank_whatsapp = [&cards](std::string_view text) { execute_blank_whatsapp(cards, text); },
      .execute_blank_whatsapp_to =
          [&cards](std::string_view text) { execute_blank_whatsapp_to(cards, text); },
      .execute_show_document =
          [&documents](std::string_view name) { execute_show_document(documents, name); },
      .execute_fill_out_template =
          [&documents](std::string_view name) { execute_fill_out_template(documents, name); },
      .execute_add_to_dictionary =
          [&cards](std::string_view text) { execute_add_to_dictionary(cards, text); },
      .execute_add_to_snippets = [&cards](std::string_view text) { execute_add_to_snippets(cards, text); },
      .execute_clip_selection =
          [&cards, &transforms](const std::optional<std::string>& tag) {
            execute_clip_selection(record_actions(cards, transforms), tag);
          },
      .execute_add_note = [&cards] { execute_add_note(cards); },
      .show_recording_preview = [&cards] { show_recording_preview(cards); },
      .dispatch_cloud_instruction = std::move(cloud_instruction),
  };
}

VoiceActionServices voice_action_services(ProgramState& state, SyntheticKeyboard& keyboard, Shell& shell,
                                          LastPasteSlot& last_paste, const CardServices& cards,
                                          const DocumentActionServices& documents,
                                          const TransformActionServices& transforms,
                                          std::function<void(std::string_view)> cloud_instruction) {
  return {
      .keyboard = keyboard,
      .shell = shell,
      .windows = state.platform.app,
      .clock = state.platform.clock,
      .tasks = state.records.tasks,
      .last_paste = last_paste,
      .spanish = state.running_language == Language::Spanish,
      .cleanup_model_path = transforms.cleanup_model_path,
      .settings_snapshot = [&state] { return state.live_settings.settings_snapshot(); },
      .apply_settings_change = [&state](Settings settings) -> std::optional<std::string> {
        if (auto saved = state.live_settings.apply_settings_change(std::move(settings)); !saved)
          return saved.error().text;
        return std::nullopt;
      },
      .tz_offset_minutes = [&state] { return state.ui_tz_offset_minutes.load(); },
      .routed = routed_actions(cards, documents, transforms, std::move(cloud_instruction)),
  };
}

}  // namespace

DictationEngine::DictationEngine(ProgramState& state, DictationDesktop desktop)
    : state_(state),
      desktop_(std::move(desktop)),
      spanish_(state.running_language == Language::Spanish),
      own_input_(state.platform.clock),
      keyboard_(desktop_.synthetic_input, desktop_.clipboard, state.platform.clock, own_input_),
      cards_(program_card_services(state, pending_cards_, desktop_.bar_focus, desktop_.shell, keyboard_,
                                   desktop_.recording_state, spanish_)),
      documents_{
          .cards = cards_, .templates = state.templates, .show_main_window = desktop_.show_main_window},
      transforms_(transform_services(state, desktop_.foreground_app, state.platform.data_folder())),
      cloud_(desktop_.cloud_instruction
                 ? std::optional(program_cloud_action_services(
                       state, CloudActionDesktop{.keyboard = keyboard_,
                                                 .foreground_app = desktop_.foreground_app,
                                                 .file_dialogs = desktop_.cloud_instruction->file_dialogs,
                                                 .screen_snip = desktop_.cloud_instruction->screen_snip,
                                                 .clipboard = desktop_.clipboard}))
                 : std::nullopt),
      actions_(voice_action_services(
          state, keyboard_, desktop_.shell, last_paste_, cards_, documents_, transforms_,
          cloud_instruction_action(
              cloud_, desktop_.cloud_instruction ? &desktop_.cloud_instruction->tasks : nullptr))),
      pipeline_(DictationPipelineServices{
          .sessions = state.dictation_sessions,
          .clock = state.platform.clock,
          .bar = bar_,
          .windows = state.platform.app,
          .foreground_app = desktop_.foreground_app,
          .microphone = {desktop_.microphone, unowned(state.platform.clock),
                         unowned<EventSink>(state.platform.app)},
          .speech = [&state]() -> std::shared_ptr<SpeechDecoder> {
            if (!state.asr_models) return nullptr;
            std::optional<AsrEngine> engine = state.asr_models->current_asr_engine();
            return engine ? engine_speech_decoder(std::move(*engine)) : nullptr;
          },
          .decode_lock = asr_decode_lock(),
          .text =
              {
                  .spanish = spanish_,
                  .dictionary = state.records.dictionary,
                  .snippets = state.records.snippets,
                  .stats = state.records.stats,
                  .clock = state.platform.clock,
                  .clean_up =
                      [this](std::string_view text) {
                        return clean_up_transcript(
                            text, {[this] { return state_.live_settings.settings_snapshot(); },
                                   desktop_.foreground_app, spanish_, state_.worker});
                      },
              },
          .actions = actions_,
          .transform_dictated_text = [this](TransformKind kind, std::string_view text)
              -> std::optional<TransformOutput> { return transform_dictated_text(transforms_, kind, text); },
          // The driver is created right after; no dictation ends before a key starts one.
          .report_finished = [this](const ptt::Finished& finished) { driver_.handle_ptt_event(finished); },
      }),
      typed_commands_(TypedCommandServices{
          .actions = actions_,
          .snippets = state.records.snippets,
          .contacts = state.records.contacts,
          .translator = desktop_.key_translator,
      }),
      driver_(PushToTalkDriverServices{
          .pipeline = pipeline_actions(pipeline_),
          .key_source = desktop_.key_source,
          .key_state = desktop_.key_state,
          .clock = state.platform.clock,
          .own_input = own_input_,
          .activity = state.activity,
          .bar = bar_,
          .windows = state.platform.app,
          .cards = pending_cards_.open,
          .bar_focus = desktop_.bar_focus,
          .typed_commands = typed_commands_,
          .ptt_virtual_key = state.push_to_talk.virtual_key,
      }) {
  bar_.attach_sink(state.platform.app);
}

void hand_dictation_engine_to_startup(std::optional<DictationEngine>& engine, ProgramState& state,
                                      const DictationDesktop& desktop, StartupServices& services) {
  services.create_dictation_engine = [&engine, &state, desktop] { engine.emplace(state, desktop); };
  services.gesture_tick = [&engine] { engine->driver().ptt_tick_thread(); };
  services.keyboard_hook = [&engine] { engine->driver().keyboard_hook_thread(); };
  services.key_poll = [&engine] { engine->driver().push_to_talk_poller(); };
}

}  // namespace nuvra
