#include "app/program/program_cloud_services.h"

namespace nuvra {

CloudActionServices program_cloud_action_services(ProgramState& state, const CloudActionDesktop& desktop) {
  return CloudActionServices{
      .requests = {state.platform.credentials, state.cloud_retries, desktop.providers, desktop.log},
      .settings_snapshot = [&state] { return state.live_settings.settings_snapshot(); },
      .history = state.cloud_history,
      .clock = state.platform.clock,
      .tz_offset_minutes = [&state] { return state.ui_tz_offset_minutes.load(); },
      .windows = state.platform.app,
      .foreground_app = desktop.foreground_app,
      .keyboard = desktop.keyboard,
      .file_dialogs = desktop.file_dialogs,
      .screenshots = {desktop.screen_snip, desktop.clipboard, state.platform.clock, desktop.log},
      .quick_entry_attachment = state.quick_entry_attachment,
      .spanish = state.running_language == Language::Spanish,
      .log = desktop.log,
  };
}

}  // namespace nuvra
