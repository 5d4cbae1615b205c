#include "app/tests/host/host_program.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/commands/page_calls.h"
#include "app/program/program_card_services.h"
#include "app/program/program_cloud_services.h"
#include "app/program/startup_routine.h"
#include "app/tests/models/test_model_catalogue.h"
#include "core/storage/data_folder.h"
#include "platform/process_launcher.h"

namespace nuvra::test {

namespace {

std::optional<ModelCatalogue> served_model_catalogue() {
  const char* server = std::getenv("NUVRA_TEST_HOST_MODEL_SERVER");
  if (server == nullptr || *server == '\0') return std::nullopt;
  const TestModelFiles files = TestModelFiles::make(HostProgram::served_model_bytes);
  return test_model_catalogue(server, files, files.sizes());
}

}  // namespace

HostProgram::HostProgram(EventSink& events)
    : served_models_(served_model_catalogue()),
      state_(
          ProgramPlatform{clock_, credentials_, autostart_, processes_, app_, own_executable_path(),
                          user_data_dir, served_models_ ? *served_models_ : model_catalogue(),
                          HttpClientOptions{.ca_file = {}, .allow_plain_http = served_models_.has_value()}}) {
  app_.publish(events);
  StartupServices services;
  if (const char* language = std::getenv("NUVRA_LANGUAGE_OVERRIDE")) services.language_override = language;
  run_startup(state_, services);
  // Without a model server every model counts as being downloaded already: no command starts a
  // download from here.
  if (!served_models_) {
    for (const ModelKind kind : {ModelKind::AsrBase, ModelKind::AsrSmall, ModelKind::CleanupHalf}) {
      (void)state_.downloader.claim_model_download(kind, false);
    }
  }

  card_services_.emplace(program_card_services(
      state_, cards_,
      {.set_focusable = [this](bool focusable) { windows_.set_bar_focusable(focusable); },
       .focus = [this] { windows_.set_bar_focusable(true); }},
      shell_, keyboard_, {}, state_.running_language == Language::Spanish));
  long_recordings_.emplace(LongRecordingServices{
      .store = state_.recordings,
      .control = state_.recording_control,
      .hooks = state_.hooks,
      .microphone = {.input = recording_microphone_,
                     .clock = std::make_shared<SystemClock>(),
                     .events = nullptr},
      .speech = hook_speech_decoders(state_.hooks),
      .clock = clock_,
  });
  cloud_actions_.emplace(
      program_cloud_action_services(state_, CloudActionDesktop{.keyboard = keyboard_,
                                                               .foreground_app = foreground_app_,
                                                               .file_dialogs = file_dialogs_,
                                                               .screen_snip = screen_snip_,
                                                               .clipboard = clipboard_}));
  dispatcher_.emplace(state_, UiCommandServices{
                                  .keyboard = keyboard_,
                                  .shell = shell_,
                                  .microphone = microphone_,
                                  .windows = windows_,
                                  .restart = ProgramRestart{.launcher = processes_,
                                                            .executable_path = own_executable_path,
                                                            .environment = process_environment,
                                                            .exit_program = [] {}},
                                  .tasks = tasks_,
                                  .cards = *card_services_,
                                  .ui_tz_offset_minutes = state_.ui_tz_offset_minutes,
                                  // No service: a month is only ever marked, with the switch off.
                                  .usage_insights_upload = program_usage_insights_upload(state_, ""),
                                  .long_recordings = *long_recordings_,
                                  .file_dialogs = file_dialogs_,
                                  .cloud_actions = *cloud_actions_,
                              });
}

void HostProgram::dispatch(PageCall call, PageCallReply reply) {
  const std::lock_guard lock(dispatching_);
  dispatch_page_call(*dispatcher_, std::move(call), std::move(reply));
}

}  // namespace nuvra::test
