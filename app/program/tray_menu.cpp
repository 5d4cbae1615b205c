#include "app/program/tray_menu.h"

#include <array>

#include "core/dictation/flowbar_payloads.h"

namespace nuvra {
namespace {

struct TrayEntryText {
  std::string_view id;
  std::string_view english;
  std::string_view spanish;
};

// An empty id is a separator.
constexpr std::array<TrayEntryText, 8> tray_entries{{
    {"open", "Open Nuvra", "Abrir Nuvra"},
    {"demo_rec", "Demo: recording", "Demo: grabando"},
    {"demo_idle", "Demo: idle", "Demo: inactivo"},
    {"", "", ""},
    {"start_recording", "Start Recording", "Empezar grabación"},
    {"stop_recording", "Stop Recording", "Detener grabación"},
    {"", "", ""},
    {"quit", "Quit Nuvra", "Salir de Nuvra"},
}};

void emit_tray_demo_state(EventSink& windows, BarState state) {
  windows.emit(bar_window_label, flowbar_state_event, flowbar_state_json(FlowbarState{state}));
}

}  // namespace

std::vector<TrayMenuEntry> tray_menu_entries(Language language) {
  std::vector<TrayMenuEntry> entries;
  entries.reserve(tray_entries.size());
  for (const TrayEntryText& entry : tray_entries) {
    entries.push_back(
        {std::string(entry.id), std::string(language == Language::Spanish ? entry.spanish : entry.english)});
  }
  return entries;
}

void on_tray_menu_event(const TrayActions& actions, std::string_view id) {
  if (id == "open") {
    if (actions.show_main_window) actions.show_main_window();
  } else if (id == "demo_rec") {
    emit_tray_demo_state(actions.windows, BarState::Recording);
  } else if (id == "demo_idle") {
    emit_tray_demo_state(actions.windows, BarState::Idle);
  } else if (id == "start_recording") {
    if (actions.begin_recording) actions.begin_recording();
  } else if (id == "stop_recording") {
    if (actions.finish_recording) actions.finish_recording();
  } else if (id == "quit") {
    if (actions.quit) actions.quit();
  }
}

}  // namespace nuvra
