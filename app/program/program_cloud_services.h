#pragma once

#include <cstdio>

#include "app/actions/cloud_action_services.h"
#include "app/program/program_state.h"
#include "platform/clipboard.h"
#include "platform/screen_snip.h"

namespace nuvra {

// What the desktop gives the cloud instruction and the quick entry beyond the program's state.
struct CloudActionDesktop {
  SyntheticKeyboard& keyboard;  // the engine's, so a selection read takes its turn with the pastes
  ForegroundApp& foreground_app;
  FileDialogs& file_dialogs;
  ScreenSnip& screen_snip;
  Clipboard& clipboard;  // the same the keyboard works on: its changes tell that a snip arrived
  CloudProviderTable providers = cloud_provider_api;
  std::FILE* log = stderr;
};

// The cloud actions over the program's state: its key store, retry list, settings, cloud history,
// clock, time-zone offset, quick-entry slot, application handle and interface language.
CloudActionServices program_cloud_action_services(ProgramState& state, const CloudActionDesktop& desktop);

}  // namespace nuvra
