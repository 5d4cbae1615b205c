#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/settings.h"
#include "platform/event_sink.h"
#include "platform/tray.h"

namespace nuvra {

// The tray icon's menu, top to bottom: "open", "demo_rec", "demo_idle", a separator, "start_recording",
// "stop_recording", a separator, "quit". The labels are in the language the program runs in, fixed
// when the menu is made. A left click on the icon itself opens the hub and never this menu.
std::vector<TrayMenuEntry> tray_menu_entries(Language language);

// What the menu's entries do.
struct TrayActions {
  std::function<void()> show_main_window;
  EventSink& windows;
  std::function<void()> begin_recording;   // its answer is not the tray's
  std::function<void()> finish_recording;  // nor this one's
  std::function<void()> quit;              // keeps a running recording, ends the process with status 0
};

// Carries out the entry `id`; any other id does nothing. The demo entries only change what the bar
// shows: they send it "kovi://flowbar/state" with "recording" or "idle".
void on_tray_menu_event(const TrayActions& actions, std::string_view id);

}  // namespace nuvra
