#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "app/actions/cards/card_services.h"
#include "app/actions/cloud_action_services.h"
#include "app/cloud/cloud_requests.h"
#include "app/commands/command_table.h"
#include "app/commands/command_task_pool.h"
#include "app/commands/hub_time_zone.h"
#include "app/commands/program_commands.h"
#include "app/commands/recording_commands.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/program/program_state.h"
#include "platform/audio_input.h"
#include "platform/file_dialogs.h"
#include "platform/shell.h"
#include "platform/window_shell.h"

namespace nuvra {

// What the UI commands reach besides the program's state: the desktop, and the pieces of the program
// that start-up wires in. Everything referred to outlives the dispatcher.
struct UiCommandServices {
  // The clipboard as the dictation engine uses it, the same instance as the voice actions': a page's
  // copy takes its turn with the pastes, their restores and the selection reads instead of landing in
  // the middle of one.
  SyntheticKeyboard& keyboard;
  Shell& shell;
  AudioInput& microphone;
  WindowShell& windows;
  ProgramRestart restart;
  // The blocking pool of the task commands: command_task_pool() in the program.
  CommandTaskPool& tasks;
  // The bar's cards, the same as the voice actions show theirs through: the confirm and discard
  // commands act on their pending slots, note_card_closed on the note card's open flag.
  const CardServices& cards;
  // The hub's time-zone offset in minutes, UTC minus local time (a page at UTC-5 sends 300), as the
  // last set_tz_offset gave it, 0 before; the voice actions' reminder times and the cloud history's
  // months read it.
  std::atomic<std::int32_t>& ui_tz_offset_minutes;
  // Empty: there is nothing to upload.
  UsageInsightsUpload usage_insights_upload;
  // The long recording of the tray and the hub, the same as the bar's recording preview reads.
  LongRecordings& long_recordings;
  // The desktop's open, save and folder dialogs: the imports and generations of documents and templates,
  // the export of a recording.
  FileDialogs& file_dialogs;
  // The bar's cloud commands: the quick entry and the spoken cloud instruction's context question and
  // retry, the same services as the voice action's (program_cloud_action_services).
  const CloudActionServices& cloud_actions;
  // The cloud providers the cloud commands send to: cloud_provider_api in the program.
  CloudProviderTable cloud_providers = cloud_provider_api;
  std::FILE* log = stderr;
};

// What a command's body works with: the program, the services and its own row of the table.
struct CommandScope {
  ProgramState& state;
  const UiCommandServices& services;
  const UiCommand& command;
};

}  // namespace nuvra
